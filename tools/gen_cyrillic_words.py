#!/usr/bin/env python3
"""Writes passwords/CyrillicWords.inc: the ranked Ukrainian and Russian passwords and words that the
strength estimate gives zxcvbn beside its English lists (most likely first; zxcvbn rates a word by
its rank). Run from the top of the tree: tools/gen_cyrillic_words.py [/usr/share/dict/ukrainian]

Sources.
- Common Cyrillic passwords: the password-research lists that publish Russian and Ukrainian
  leaks (the "top Russian passwords" tables of the 2012-2016 Mail.ru / Yandex / VK dumps as
  summarised by security blogs, and the Cyrillic entries of SecLists' Passwords/ collection) could
  not be fetched on the build machine, so the list below is written by hand from entries every
  such table carries: "пароль" and its variants, keyboard walks on the ЙЦУКЕН layout (the Cyrillic
  twins of "qwerty", "asdf", "zxcv"), love words, pet names and first names.
- Common Ukrainian words: Debian's `wukrainian` word list has no frequencies, so it cannot rank.
  The frequent words below are written by hand (everyday nouns of the themes passwords are made of)
  and each is kept only when `wukrainian` spells it, which catches typos and Russianisms.
The list stays short (each keystroke estimates the password against all of it).
"""
import sys

PASSWORDS = """
пароль йцукен йцукенг йцукенгшщз фыва фывапролд ячсмит ячсмить фівапролд ячсміть
любовь люблю любимая любимый солнышко зайчик котик киска рыбка малыш
наташа наталья марина светлана екатерина катя маша мария анастасия настя
ольга оля татьяна таня елена лена ирина ира юлия юля анна аня дима саша
алексей сергей андрей максим владимир виктория вика кристина
привет пароль1 пароль123 йцукен123 россия украина москва киев
""".split()

WORDS = """
кохання кохаю люблю любов україна київ львів одеса харків дніпро мама тато
сонце сонечко зайчик котик рибка квітка серце щастя мрія мрії весна літо
осінь зима небо море зірка зоря доля воля слава героям ластівка калина
вишня ромашка троянда пісня родина сім'я дім друг подруга бог ангел
кіт собака пес тигр лев ведмідь вовк лисиця дракон орел сокіл козак
олена оксана наталя ірина тетяна юлія марія анна катерина ольга
світлана людмила галина вікторія софія дарина іван петро андрій сергій
олександр дмитро максим володимир тарас богдан микола віталій юрій
пароль привіт футбол динамо шахтар мамин
""".split()


def main():
    dictionary = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/dict/ukrainian"
    with open(dictionary, encoding="utf-8") as f:
        known = {line.strip().lower() for line in f}
    ranked, seen = [], set()
    for word in PASSWORDS + [w for w in WORDS if w in known]:
        if word not in seen:
            seen.add(word)
            ranked.append(word)
    dropped = [w for w in WORDS if w not in known]
    if dropped:
        print("not in " + dictionary + ", left out: " + " ".join(dropped), file=sys.stderr)
    with open("passwords/CyrillicWords.inc", "w", encoding="utf-8") as out:
        out.write("// Made by tools/gen_cyrillic_words.py from its hand-written lists and Debian's wukrainian;\n")
        out.write("// do not edit. UTF-8, lower case, most likely first.\n")
        for word in ranked:
            out.write('"' + word + '",\n')


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Every subcommand and option that `vexilock-cli --help` lists is documented and completed.

    CheckCliDocumented.py CLI man PAGE         an item for each option in its subcommand's subsection
    CheckCliDocumented.py CLI bash BASH FILE   bash offers each one where it is taken
    CheckCliDocumented.py CLI fish FISH FILE   fish offers each one where it is taken
    CheckCliDocumented.py CLI zsh FILE         each one named in the zsh completion

The commands are read from the built binary's --help, walked down every subcommand, so a new
option or subcommand fails here until the manual page and the three completions know it.
"""
import re
import subprocess
import sys


def help_text(cli, path):
    return subprocess.run([cli, *path, "--help"], capture_output=True, text=True, check=True).stdout


def parse_help(text):
    """The options (long and short) and the subcommands that one --help lists."""
    options, subcommands, section = [], [], None
    for line in text.splitlines():
        if re.fullmatch(r"[A-Z][a-z]+:", line):
            section = line
            continue
        entry = re.match(r"  (\S+)", line)
        if not entry:
            continue
        if section == "Options:" and entry.group(1).startswith("-"):
            options += entry.group(1).split(",")
        elif section == "Subcommands:":
            subcommands.append(entry.group(1))
    return options, subcommands


def walk(cli, path=()):
    """(path, options, subcommands) for the command and every subcommand below it."""
    options, subcommands = parse_help(help_text(cli, list(path)))
    yield path, options, subcommands
    for sub in subcommands:
        yield from walk(cli, path + (sub,))


def named(word, text):
    """Whether word stands alone in text, not as part of a longer option or name."""
    return re.search(r"(?<![\w-])" + re.escape(word) + r"(?![\w-])", text) is not None


def page_sections(page):
    """The tags of the page's items (roff escapes of hyphens and fonts dropped), all of them and by
    subsection heading."""
    text = open(page, encoding="utf-8").read()
    lines = re.sub(r"\\f[BIRP]|\\f\[[A-Z]*\]", "", text).replace("\\-", "-").splitlines()
    tags, sections, heading = "", {}, None
    for before, line in zip([""] + lines, lines):
        if line.startswith((".SH", ".SS")):
            heading = line.split(None, 1)[1].strip('"') if line.startswith(".SS") else None
            continue
        if before != ".TP":
            continue
        tags += line + "\n"
        if heading:
            sections[heading] = sections.get(heading, "") + line + "\n"
    return tags, sections


def check_man(commands, page):
    tags, sections = page_sections(page)
    (_, top_options, _), *subtree = commands
    missing = [f"an item for {o}" for o in top_options if not named(o, tags)]
    for path, options, subcommands in subtree:
        # Each subcommand has a subsection headed with its name, where each of its actions and
        # options is an item.
        heading = next((h for h in sections if path[0] in re.split(r"[ ,]+", h)), None)
        if heading is None:
            missing.append(f"a subsection for {path[0]}")
            continue
        missing += [f"{' '.join(path)}: an item for {w}" for w in subcommands + options
                    if w not in top_options and not named(w, sections[heading])]
    return missing


def check_offered(commands, offered):
    """offered(path, prefix) gives the words the completion offers after `vexilock-cli PATH PREFIX`."""
    missing = []
    for path, options, subcommands in commands:
        at = " ".join(("vexilock-cli",) + path)
        if options:
            got = offered(path, "-")
            missing += [f"{at} {o}" for o in options if o not in got]
        if subcommands:
            got = offered(path, "")
            missing += [f"{at} {s}" for s in subcommands if s not in got]
    return missing


def bash_offered(bash, script):
    def offered(path, prefix):
        words = " ".join(["vexilock-cli", *path, prefix or "''"])
        program = (f'source "{script}"; COMP_WORDS=({words}); COMP_CWORD=$((${{#COMP_WORDS[@]}} - 1)); '
                   'COMPREPLY=(); _vexilock_cli; printf "%s\\n" "${COMPREPLY[@]}"')
        run = subprocess.run([bash, "--norc", "-c", program], capture_output=True, text=True, check=True)
        return run.stdout.split("\n")
    return offered


def fish_offered(fish, script):
    def offered(path, prefix):
        line = " ".join(["vexilock-cli", *path, prefix])
        program = f"source {script}; complete -C '{line}'"
        run = subprocess.run([fish, "--no-config", "-c", program], capture_output=True, text=True, check=True)
        return [candidate.split("\t")[0] for candidate in run.stdout.split("\n")]
    return offered


def check_zsh(commands, script):
    text = open(script, encoding="utf-8").read()
    return [f"{' '.join(('vexilock-cli',) + path)} {w}" for path, options, subcommands in commands
            for w in subcommands + options if not named(w, text)]


def main():
    cli, kind, *rest = sys.argv[1:]
    commands = list(walk(cli))
    if not commands[0][1] or not commands[0][2]:
        sys.exit(f"no options or subcommands read from {cli} --help; has its layout changed?")
    if kind == "man":
        missing = check_man(commands, rest[0])
    elif kind == "bash":
        missing = check_offered(commands, bash_offered(*rest))
    elif kind == "fish":
        missing = check_offered(commands, fish_offered(*rest))
    elif kind == "zsh":
        missing = check_zsh(commands, rest[0])
    else:
        sys.exit(f"unknown check {kind}")
    if missing:
        sys.exit(f"{rest[-1]} lacks what vexilock-cli --help lists:\n  " + "\n  ".join(missing))
    print(f"{rest[-1]}: all {sum(len(o) + len(s) for _, o, s in commands)} subcommands and options")


main()

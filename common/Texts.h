#pragma once
// The Ukrainian texts shown by more than one window, or by a window and the command line: one
// spelling each, in UTF-8. A text that only one window shows stays with that window.
#include <string_view>

namespace Texts {

inline constexpr std::string_view kDone = "Готово!";
inline constexpr std::string_view kSameFiles = "Файли не можуть співпадати";
inline constexpr std::string_view kFileNotFound = "Файл не знайдено";
inline constexpr std::string_view kFileNotFoundExclaimed = "Файл не знайдено!";
inline constexpr std::string_view kNoFileChosen = "Ви не вибрали файл!";
// The filter of the save dialogs that propose text files.
inline constexpr std::string_view kTextFileFilter = "Блокнот (*.txt);;Все файлы (*)";

// The dictionary check's verdicts.
inline constexpr std::string_view kDictionaryNotFound = "Словник не знайдено!";
inline constexpr std::string_view kLineCount = "Кількість рядків: "; // then the number of lines
inline constexpr std::string_view kPasswordFound = "Пароль знайдено в словнику!";
inline constexpr std::string_view kPasswordNotFound = "Пароль не знайдено!";
// How often a leaked-password list has seen the password: the first part, the number, the second.
// The window writes the second part in the form its number asks for.
inline constexpr std::string_view kSeenInLeaks = "Пароль зустрічається у витоках ";
inline constexpr std::string_view kSeenInLeaksTimes = " разів";

} // namespace Texts

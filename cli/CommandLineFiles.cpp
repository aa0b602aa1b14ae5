// CommandLineFiles.cpp: standard streams for "-", whole files otherwise.
#include "cli/CommandLineFiles.h"

#include "common/Exception.h"

#include <istream>
#include <iterator>
#include <ostream>

std::string ReadNamedFile(const std::string& Name, std::istream& In)
{
    if (Name != "-")
        return ReadWholeFile(Name);
    std::string bytes(std::istreambuf_iterator<char>(In), {});
    if (In.bad())
        throw Exception("Cannot read standard input");
    return bytes;
}

void WriteNamedFile(const std::string& Name, std::string_view Bytes, std::ostream& Out, TNewFileAccess Access)
{
    if (Name != "-")
        return WriteWholeFile(Name, Bytes, Access);
    Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
    Out.flush();
    if (!Out)
        throw Exception("Cannot write standard output");
}

std::string DropTrailingLineBreak(std::string Text)
{
    if (!Text.empty() && Text.back() == '\n') {
        Text.pop_back();
        if (!Text.empty() && Text.back() == '\r')
            Text.pop_back();
    }
    return Text;
}

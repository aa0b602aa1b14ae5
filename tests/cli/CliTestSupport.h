#pragma once
// Runs vexilock-cli in-process and keeps what it printed.
#include <string>
#include <vector>

struct TCliResult
{
    int Status;
    std::string Out, Err;
};

TCliResult RunCliWith(const std::vector<std::string>& Args, const std::string& Input = "");

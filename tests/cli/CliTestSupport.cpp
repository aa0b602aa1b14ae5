#include "tests/cli/CliTestSupport.h"

#include "cli/Cli.h"

#include <sstream>

TCliResult RunCliWith(const std::vector<std::string>& Args, const std::string& Input)
{
    std::istringstream in(Input);
    std::ostringstream out, err;
    const int status = RunCli(Args, in, out, err);
    return {status, out.str(), err.str()};
}

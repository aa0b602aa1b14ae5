# A manual page renders as man shows it with every groff warning on (lintian asks for fewer), and
# without a single warning.
#   cmake -DMAN=<man> -DPAGE=<page> -P tests/CheckManPage.cmake
cmake_minimum_required(VERSION 3.25)

set(ENV{LC_ALL} C.UTF-8)
set(ENV{MANWIDTH} 80)
unset(ENV{MANROFFSEQ}) # no preprocessors: the pages need none
execute_process(COMMAND "${MAN}" --warnings=w -E UTF-8 -l "${PAGE}" RESULT_VARIABLE result OUTPUT_VARIABLE rendered
                ERROR_VARIABLE warnings)
if(NOT result EQUAL 0 OR warnings OR NOT rendered)
    message(FATAL_ERROR "${PAGE} does not render cleanly (status ${result}):\n${warnings}")
endif()

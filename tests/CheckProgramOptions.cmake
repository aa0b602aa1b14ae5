# The program answers --help and --version with no display, as scripts and package checks ask it
# from a terminal, and a plain start with no display says why it shows nothing.
#   cmake -DPROGRAM=<vexilock> -DVERSION=<project version> -P tests/CheckProgramOptions.cmake
cmake_minimum_required(VERSION 3.25)

# Each case: the arguments, the exit status, and a pattern that standard output and error must match.
set(cases version help plain unknown_beside_version)
set(version_args --version)
set(version_status 0)
set(version_pattern "^vexilock ${VERSION}\n$")
set(help_args --help)
set(help_status 0)
set(help_pattern "^Usage: [^\n]*vexilock \\[options\\]\n.*vexilock-cli.*--version")
set(plain_args "")
set(plain_status 1)
set(plain_pattern "^vexilock: no display to show windows on")
set(unknown_beside_version_args --version --frobnicate)
set(unknown_beside_version_status 1)
set(unknown_beside_version_pattern "Unknown option 'frobnicate'")

set(failures "")
foreach(case IN LISTS cases)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
                            "${PROGRAM}" ${${case}_args}
                    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output TIMEOUT 30)
    if(NOT status STREQUAL "${${case}_status}" OR NOT output MATCHES "${${case}_pattern}")
        list(JOIN ${case}_args " " args)
        string(APPEND failures "vexilock ${args}: exit ${status} (wanted ${${case}_status}), said:\n${output}\n")
    endif()
endforeach()

if(failures)
    message(FATAL_ERROR "${failures}")
endif()

# The tree is formatted as .clang-format says: any file clang-format would change fails the check.
#   cmake -DROOT=<project root> -DCLANG_FORMAT=<clang-format> -P tests/CheckFormat.cmake
cmake_minimum_required(VERSION 3.25)

set(sources "")
foreach(folder common hash ciphers rsa passwords gui app cli tests bench fuzz)
    file(GLOB_RECURSE found "${ROOT}/${folder}/*.cpp" "${ROOT}/${folder}/*.h")
    list(APPEND sources ${found})
endforeach()
execute_process(COMMAND "${CLANG_FORMAT}" --dry-run -Werror ${sources}
                WORKING_DIRECTORY "${ROOT}" RESULT_VARIABLE result ERROR_VARIABLE complaints)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Not formatted; run: git ls-files '*.cpp' '*.h' | xargs clang-format -i\n${complaints}")
endif()

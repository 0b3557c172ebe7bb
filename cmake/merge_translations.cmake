# Script mode (cmake -P), run by src/i18n at build time: merges the texts of
# one language, each folder's "<language>.json" (a JSON object of key ->
# text), into one object, in the order the files are given and, within a
# file, in its own order. Fails the build on a file that is not such an
# object and on a key that two files hold; each key belongs to one folder.
#
#   -DINPUTS=<file>;<file>...  -DOUTPUT=<merged file>
#
# The output is written only when its content changes.
cmake_minimum_required(VERSION 3.25)
set(merged "")
set(seen "")
foreach(input ${INPUTS})
  file(READ "${input}" text)
  string(JSON type ERROR_VARIABLE error TYPE "${text}")
  if(error OR NOT type STREQUAL "OBJECT")
    message(FATAL_ERROR "${input}: not a JSON object of texts ${error}")
  endif()
  string(JSON count LENGTH "${text}")
  if(count EQUAL 0)
    continue()
  endif()
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON key MEMBER "${text}" ${i})
    string(JSON valueType TYPE "${text}" "${key}")
    if(NOT valueType STREQUAL "STRING")
      message(FATAL_ERROR "${input}: the value of \"${key}\" is not a text")
    endif()
    if(key IN_LIST seen)
      message(FATAL_ERROR "${input}: the key \"${key}\" is held by another folder too")
    endif()
    list(APPEND seen "${key}")
  endforeach()
  # The object's members as written, without its braces.
  string(REGEX REPLACE "^[ \t\r\n]*{[ \t\r\n]*" "" body "${text}")
  string(REGEX REPLACE "[ \t\r\n]*}[ \t\r\n]*$" "" body "${body}")
  # Texts may hold ";", so the bodies are joined as text, not as a list.
  if(NOT merged STREQUAL "")
    string(APPEND merged ",\n")
  endif()
  string(APPEND merged "  ${body}")
endforeach()
set(merged "{\n${merged}\n}\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
  if(old STREQUAL merged)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${merged}")

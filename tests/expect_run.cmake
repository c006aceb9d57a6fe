# Runs the program once and checks how it ended. Used by CTest as
#   cmake -DPROGRAM=... [-DRUN_AS=...] [-DARGS=a|b] [-DUNSET=VAR|...] [-DSET=VAR=value|...]
#         -DEXIT=<status>|running [-DSTDOUT=regex] [-DSTDERR=regex] [-DNOT_STDOUT=regex]
#         [-DNOT_STDERR=regex]
#         -P expect_run.cmake
# Lists are separated by "|".
# RUN_AS starts the program through a link of that name, so that it is started under another
# name. EXIT=running expects the program to be still running after a few seconds; it is then
# stopped. Without it, a program that runs that long has failed.
cmake_minimum_required(VERSION 3.25)

set(program "${PROGRAM}")
if(RUN_AS)
  get_filename_component(folder "${RUN_AS}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(REMOVE "${RUN_AS}")
  file(CREATE_LINK "${PROGRAM}" "${RUN_AS}" SYMBOLIC)
  set(program "${RUN_AS}")
  # In the expected texts, <started-as> stands for that name.
  string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" name "${RUN_AS}")
  string(REPLACE "<started-as>" "${name}" STDOUT "${STDOUT}")
  string(REPLACE "<started-as>" "${name}" STDERR "${STDERR}")
endif()

string(REPLACE "|" ";" ARGS "${ARGS}")
string(REPLACE "|" ";" UNSET "${UNSET}")
string(REPLACE "|" ";" SET "${SET}")
foreach(name IN LISTS UNSET)
  unset(ENV{${name}})
endforeach()
foreach(assignment IN LISTS SET)
  string(FIND "${assignment}" "=" at)
  string(SUBSTRING "${assignment}" 0 ${at} name)
  math(EXPR at "${at} + 1")
  string(SUBSTRING "${assignment}" ${at} -1 value)
  set(ENV{${name}} "${value}")
endforeach()

if(EXIT STREQUAL "running")
  set(seconds 3)
else()
  set(seconds 30)
endif()
execute_process(
  COMMAND "${program}" ${ARGS}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT ${seconds})

set(failures)
if(EXIT STREQUAL "running")
  if(NOT status MATCHES "timeout")
    list(APPEND failures "expected the program to keep running, it ended with ${status}")
  endif()
elseif(NOT status STREQUAL EXIT)
  list(APPEND failures "expected exit status ${EXIT}, got ${status}")
endif()
if(DEFINED STDOUT AND NOT out MATCHES "${STDOUT}")
  list(APPEND failures "standard output does not match: ${STDOUT}")
endif()
if(DEFINED STDERR AND NOT err MATCHES "${STDERR}")
  list(APPEND failures "standard error does not match: ${STDERR}")
endif()
if(DEFINED NOT_STDOUT AND out MATCHES "${NOT_STDOUT}")
  list(APPEND failures "standard output matches what it must not: ${NOT_STDOUT}")
endif()
if(DEFINED NOT_STDERR AND err MATCHES "${NOT_STDERR}")
  list(APPEND failures "standard error matches what it must not: ${NOT_STDERR}")
endif()

if(failures)
  list(JOIN failures "\n  " report)
  message(FATAL_ERROR "${program} ${ARGS}\n  ${report}\n"
          "--- standard output:\n${out}\n--- standard error:\n${err}")
endif()

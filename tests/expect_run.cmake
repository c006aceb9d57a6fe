# Runs the program once and checks how it ended. Used by CTest as
#   cmake -DPROGRAM=... [-DRUN_AS=...] [-DWITHOUT_PLUGINS=regex -DQT_PLUGINS=folder] [-DARGS=a|b] [-DUNSET=VAR|...] [-DSET=VAR=value|...]
#         -DEXIT=<status>|running [-DSTDOUT=regex] [-DSTDERR=regex] [-DNOT_STDOUT=regex]
#         [-DNOT_STDERR=regex]
#         -P expect_run.cmake
# Lists are separated by "|".
# RUN_AS starts the program through a link of that name, so that it is started under another
# name. WITHOUT_PLUGINS starts it as if the toolkit's plugins whose file names match were not
# installed: the program is run from a hard link in a folder of its own, with a qt.conf beside
# it that points the toolkit to a copy of its plugin folder QT_PLUGINS without them.
# EXIT=running expects the program to be still running after a few seconds; it is then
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

if(WITHOUT_PLUGINS)
  string(MAKE_C_IDENTIFIER "${WITHOUT_PLUGINS}" id)
  set(folder "${CMAKE_CURRENT_BINARY_DIR}/without plugins ${id}")
  file(REMOVE_RECURSE "${folder}")
  file(MAKE_DIRECTORY "${folder}/plugins")
  file(GLOB_RECURSE plugins RELATIVE "${QT_PLUGINS}" "${QT_PLUGINS}/*")
  foreach(plugin IN LISTS plugins)
    get_filename_component(name "${plugin}" NAME)
    if(NOT name MATCHES "${WITHOUT_PLUGINS}")
      get_filename_component(subfolder "${folder}/plugins/${plugin}" DIRECTORY)
      file(MAKE_DIRECTORY "${subfolder}")
      file(CREATE_LINK "${QT_PLUGINS}/${plugin}" "${folder}/plugins/${plugin}" SYMBOLIC)
    endif()
  endforeach()
  file(WRITE "${folder}/qt.conf" "[Paths]\nPlugins = ${folder}/plugins\n")
  get_filename_component(name "${program}" NAME)
  # A hard link: the toolkit finds qt.conf beside the program as the system names it.
  file(CREATE_LINK "${PROGRAM}" "${folder}/${name}" COPY_ON_ERROR)
  set(program "${folder}/${name}")
  unset(ENV{QT_PLUGIN_PATH})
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

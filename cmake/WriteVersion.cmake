# Writes OUT, a source file holding the version string "kerbside VERSION (commit HASH)", at every
# build, touching it only when the string changes (so a rebuild with nothing new relinks nothing).
# Run with -DSRC=<source tree> -DVERSION=<project version> -DOUT=<file>.
execute_process(COMMAND git rev-parse --short=12 HEAD WORKING_DIRECTORY ${SRC}
                OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT commit)
  set(commit unknown)
else()
  # Uncommitted changes to tracked files make it another build than the commit names.
  execute_process(COMMAND git diff-index --quiet HEAD -- WORKING_DIRECTORY ${SRC} RESULT_VARIABLE dirty ERROR_QUIET)
  if(NOT dirty EQUAL 0)
    string(APPEND commit "-modified")
  endif()
endif()
set(text "// Written by cmake/WriteVersion.cmake at build time.\n#include \"app/Version.h\"\n\n"
         "const char* kb::app::versionString() { return \"kerbside ${VERSION} (commit ${commit})\"; }\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE ${OUT} "${text}")

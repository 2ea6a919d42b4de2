# Real sound: plays a level with SDL's disk audio driver (the mixed output goes to a file) and
# checks that the file holds sound, not silence: the level's music reached the mixer.
#   -DKERBSIDE=exe -DWORK=dir
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(raw ${WORK}/mixed.raw)
execute_process(COMMAND xvfb-run -a -s "-screen 0 1280x720x24"
                        env LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=${raw}
                        ${KERBSIDE} play --prefs ${WORK}/prefs.sqlite3 --level 1 --screenshot ${WORK}/shot.png --after 2
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0 OR NOT EXISTS ${raw})
  message(FATAL_ERROR "kerbside play with disk audio failed (${rc}):\n${out}\n${err}")
endif()
file(SIZE ${raw} size)
if(size LESS 65536)
  message(FATAL_ERROR "only ${size} bytes of mixed audio")
endif()
# A stretch from the middle of the run: silence is all zero bytes.
math(EXPR offset "${size} / 2")
file(READ ${raw} chunk OFFSET ${offset} LIMIT 8192 HEX)
string(REGEX REPLACE "0" "" nonzero "${chunk}")
string(LENGTH "${nonzero}" loud)
message("mixed audio: ${size} bytes, ${loud} non-zero hex digits in 8 KiB from the middle")
if(loud LESS 1000)
  message(FATAL_ERROR "the mixed audio is silent")
endif()

# A screenshot onto a full disk (/dev/full) must fail the run and say so, not exit 0 with a
# truncated picture, and give the reason.   -DKERBSIDE=exe -DWORK=dir
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND xvfb-run -a -s "-screen 0 1280x720x24" env LIBGL_ALWAYS_SOFTWARE=1 ${KERBSIDE}
                        play --mute --prefs ${WORK}/prefs.sqlite3 --screenshot /dev/full --after 0.1
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(rc EQUAL 0 OR NOT "${out}${err}" MATCHES "the screenshot was not saved: cannot write /dev/full: No space left on device")
  message(FATAL_ERROR "a screenshot onto a full disk passed (${rc}):\n${out}\n${err}")
endif()

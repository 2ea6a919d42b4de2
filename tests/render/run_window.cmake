# One window test: plays under Xvfb with Mesa's software GL until a screenshot, then checks
# pixel statistics of its regions.
#   -DKERBSIDE=exe -DPNG_REGIONS=exe -DWORK=dir -DNAME=name -DAFTER=s [-DLEVEL=n | -DSCENE=name] [-DAUTOPILOT=1]
#   -DCHECKS="name:x,y,w,h:test;..."
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(shot ${WORK}/${NAME}.png)
set(args play --mute --prefs ${WORK}/prefs.sqlite3 --screenshot ${shot} --after ${AFTER})
if(LEVEL)
  list(APPEND args --level ${LEVEL})
endif()
if(SCENE)
  list(APPEND args --scene ${SCENE})
endif()
if(AUTOPILOT)
  list(APPEND args --autopilot)
endif()
execute_process(COMMAND xvfb-run -a -s "-screen 0 1280x720x24" env LIBGL_ALWAYS_SOFTWARE=1 ${KERBSIDE} ${args}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0 OR NOT EXISTS ${shot})
  message(FATAL_ERROR "kerbside ${args} failed (${rc}):\n${out}\n${err}")
endif()
execute_process(COMMAND ${PNG_REGIONS} ${shot} ${CHECKS} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}screenshot: ${shot}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pixel checks failed")
endif()

# Every file the game writes, with the disk "full": a file size limit of 1 KiB (the shell's
# ulimit, SIGXFSZ ignored so the write fails as on a full disk) or /dev/full as the target. Each
# run must fail (exit 1), say why, and leave neither the file nor its partial ".part" behind.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(limited out_rc out_err)
  string(REPLACE ";" " " args "${ARGN}")
  execute_process(COMMAND sh -c "trap '' XFSZ; ulimit -f 1; exec '${KERBSIDE}' ${args}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 600)
  set(${out_rc} ${rc} PARENT_SCOPE)
  set(${out_err} "${err}" PARENT_SCOPE)
endfunction()

function(expect_failed_write what rc err file reason)
  if(NOT rc EQUAL 1 OR NOT err MATCHES "${reason}")
    message(FATAL_ERROR "${what}: wanted exit 1 and \"${reason}\", got exit ${rc}:\n${err}")
  endif()
  if(EXISTS ${file} OR EXISTS ${file}.part)
    message(FATAL_ERROR "${what}: left ${file} or ${file}.part behind")
  endif()
  message("${what}: ${err}")
endfunction()

limited(rc err map --level 1 ${WORK}/level.png)
expect_failed_write("map" ${rc} "${err}" ${WORK}/level.png "level.png.part: File too large")

limited(rc err play --headless --level 1 --bus 1 --autopilot --record ${WORK}/run.rec)
expect_failed_write("play --record" ${rc} "${err}" ${WORK}/run.rec "run.rec.part: File too large")

limited(rc err play --headless --level 1 --bus 1 --autopilot --map ${WORK}/run.png)
expect_failed_write("play --map" ${rc} "${err}" ${WORK}/run.png "run.png.part: File too large")

execute_process(COMMAND ${KERBSIDE} map --level 1 /dev/full RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 600)
if(NOT rc EQUAL 1 OR NOT err MATCHES "/dev/full: No space left on device")
  message(FATAL_ERROR "map into /dev/full: wanted exit 1 and the reason, got exit ${rc}:\n${err}")
endif()

# Without a limit the same runs write whole files.
execute_process(COMMAND ${KERBSIDE} map --level 1 ${WORK}/level.png RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 600)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/level.png OR EXISTS ${WORK}/level.png.part)
  message(FATAL_ERROR "map: exit ${rc}: ${err}")
endif()

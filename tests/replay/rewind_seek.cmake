# Rewind and seek, both exact by re-simulation. MODE human: the player's timeline of
# rewind_run.txt (a rewind after a bad corner, one with the pause page up) is recorded and must
# replay to the same world hashes and outcome; seeks back into and over the rewound stretch
# must land on the same hashes as straight play. MODE complete: the autopilot's run of level 4
# (cargo on the bus, which the physics settles differently when the scene is not built as it
# first was), rewound twice on the way, completes: the record replays and seeks the same, and
# the best runs keep it marked as rewound.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(record ${WORK}/run.kbrun)
set(ENV{KERBSIDE_PREFS} ${WORK}/player.sqlite3)
set(ENV{XDG_DATA_HOME} ${WORK}/xdg)

function(run)
  execute_process(COMMAND ${KERBSIDE} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 600)
  # 3: a headless run the timeline quit before its outcome.
  if(NOT (rc EQUAL 0 OR (rc EQUAL 3 AND "${ARGN}" MATCHES "^play;.*--inputs")))
    message(FATAL_ERROR "kerbside ${ARGN}: exit ${rc}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

if(MODE STREQUAL "human")
  run(play --headless --level 1 --bus 1 --inputs ${INPUTS} --record ${record})
elseif(MODE STREQUAL "complete")
  file(WRITE ${WORK}/rewinds.txt "30 rewind\n55 rewind\n")
  # A profile of its own (so the best runs can be read afterwards) with the level open.
  file(WRITE ${WORK}/open.kbs "prefs set Levelsunlocked 4\n")
  run(script ${WORK}/open.kbs --prefs ${WORK}/runs.sqlite3)
  run(play --headless --level 4 --bus 1 --autopilot --inputs ${WORK}/rewinds.txt --prefs ${WORK}/runs.sqlite3
      --record ${record})
  if(NOT out MATCHES "screen +complete")
    message(FATAL_ERROR "the rewound autopilot run did not complete:\n${out}")
  endif()
else()
  message(FATAL_ERROR "unknown MODE ${MODE}")
endif()
file(STRINGS ${record} rewinds REGEX "^rewind ")
list(LENGTH rewinds n)
if(n LESS 2)
  message(FATAL_ERROR "the record notes ${n} rewinds, wanted 2 or more")
endif()

run(replay --headless ${record})
message("${out}")
# Back over a rewind, forward over one, back to the start: every hash after each must match.
run(replay --headless ${record} --seek 25:4 --seek 20:28 --seek 29:0)
if(NOT out MATCHES "seek from frame 1500 to 240" OR NOT out MATCHES "same as recorded")
  message(FATAL_ERROR "the seeks did not run as asked:\n${out}")
endif()
message("${out}")

if(MODE STREQUAL "complete")
  # Flags 2: rewound, without the time assist.
  file(WRITE ${WORK}/runs.kbs "prefs get Runs_4\n")
  execute_process(COMMAND ${KERBSIDE} script ${WORK}/runs.kbs --prefs ${WORK}/runs.sqlite3
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "prefs Runs_4 = \"[0-9]+:[0-9]:2\"")
    message(FATAL_ERROR "the best runs do not mark the run rewound (exit ${rc}):\n${out}\n${err}")
  endif()
endif()

# A level and a bus added through the tables alone: a scratch copy of the tools and content gets
# one row more in each table (add_table_rows.py); validate --tables names what the rows lack
# until the table generators run (tools/regen.py --tables), and nothing after; then the copy must
# drive the new level on the new bus to the finish with the autopilot and show both in the menu
# (table_rows.kbs).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${SRC}/tools ${SRC}/content DESTINATION ${WORK} PATTERN __pycache__ EXCLUDE)
function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what}: exit ${rc}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()
run("adding the rows" python3 ${CMAKE_CURRENT_LIST_DIR}/add_table_rows.py ${WORK}/content)
# Rows the generators have not been run for: validate --tables names what each lacks.
execute_process(COMMAND ${KERBSIDE} --content ${WORK}/content validate --tables RESULT_VARIABLE rc OUTPUT_VARIABLE out)
foreach(want "levels.json: level 16: no card Level16 in scenes/Menupage.json"
             "levels.json: level 16: no card picture sprites/levelmap16.png"
             "levels.json: level 16: no object Playerpos16 in scenes/LEVEL1_R.json"
             "buses.json: bus 14 (HARBOUR HOPPER): templates/TRUCK_14.json does not drive with its torque and mass"
             "buses.json: bus 14 (HARBOUR HOPPER): no garage slot bus13 in scenes/Menupage.json")
  string(FIND "${out}" "${want}" at)
  if(rc EQUAL 0 OR at EQUAL -1)
    message(FATAL_ERROR "validate --tables before regenerating: exit ${rc}, wanted 1 and \"${want}\"\n${out}")
  endif()
endforeach()
run("tools/regen.py --tables" python3 ${WORK}/tools/regen.py --tables)
run("validate --tables" ${KERBSIDE} --content ${WORK}/content validate --tables)
run("level 16 on bus 14" ${KERBSIDE} --content ${WORK}/content play --headless --level 16 --bus 14 --autopilot --json)
string(JSON level GET "${out}" level)
string(JSON bus GET "${out}" bus)
string(JSON outcome GET "${out}" outcome)
string(JSON finish GET "${out}" finishReached)
if(NOT level EQUAL 16 OR NOT bus EQUAL 14 OR NOT outcome STREQUAL "complete" OR NOT finish)
  message(FATAL_ERROR "level 16 on bus 14: played level ${level} on bus ${bus}, ${outcome}, finish ${finish}\n${out}")
endif()
run("the menu" ${KERBSIDE} --content ${WORK}/content script ${CMAKE_CURRENT_LIST_DIR}/table_rows.kbs
    --prefs ${WORK}/prefs.sqlite3)
message("level 16 and bus 14 added through the tables: they validate, play and show in the menu")

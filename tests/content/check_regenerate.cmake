# Runs each content generator with WORK as its output folder and compares what it wrote with the
# files of the same name under SRC.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(generators
    "python3,${SRC}/tools/gen_level_content.py,${WORK}"
    "python3,${SRC}/tools/make_hud_template.py,${WORK}"
    "python3,${SRC}/tools/make_sprites.py,${WORK}"
    "python3,${SRC}/tools/make_level_maps.py,${WORK}"
    "bash,${SRC}/tools/make_audio.sh,${WORK}"
    "python3,${SRC}/tools/make_template_content.py,${WORK}"
    "python3,${SRC}/tools/make_models.py,${WORK}/content/models"
    "python3,${SRC}/tools/make_textures.py,${WORK}/content/textures"
    "python3,${SRC}/tools/make_sounds.py,${WORK}/content/audio"
    "python3,${SRC}/tools/make_icons.py,${WORK}")
# Folders a generator owns whole: nothing in them may be left that no generator makes.
set(owned content/models content/textures content/icons)
foreach(g IN LISTS generators)
  string(REPLACE "," ";" cmd "${g}")
  execute_process(COMMAND ${cmd} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${cmd}: exit ${rc}\n${err}")
  endif()
endforeach()
file(GLOB_RECURSE made RELATIVE ${WORK} ${WORK}/*)
list(LENGTH made count)
if(count EQUAL 0)
  message(FATAL_ERROR "the generators wrote nothing")
endif()
set(differ "")
foreach(f IN LISTS made)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${f} ${SRC}/${f} RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    list(APPEND differ ${f})
  endif()
endforeach()
foreach(dir IN LISTS owned)
  file(GLOB kept RELATIVE ${SRC} ${SRC}/${dir}/*)
  foreach(f IN LISTS kept)
    if(NOT EXISTS ${WORK}/${f})
      list(APPEND differ "${f} (no generator makes it)")
    endif()
  endforeach()
endforeach()
if(differ)
  string(REPLACE ";" "\n  " list "${differ}")
  message(FATAL_ERROR "regenerated content differs from the checked-in files (run the generators):\n  ${list}")
endif()
message("${count} generated files match")

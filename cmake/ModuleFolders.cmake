# Every folder of sources at the top (and every folder under engine/) must be named in exactly
# one of the module lists, and every listed folder must exist: a folder added without a line
# in CMakeLists.txt, or a line left behind by a removed folder, stops the configure step.
#
# A folder counts as present when it holds a .h or .cpp file anywhere below it, so an empty
# leftover directory (git does not remove them) is not taken for a module.

function(kb_has_sources dir out)
  file(GLOB_RECURSE found LIST_DIRECTORIES false "${dir}/*.h" "${dir}/*.cpp")
  if(found)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# listed: every module folder (engine/x, vehicle, game folders); others: top-level folders
# that are not modules (app, tests, ...).
function(kb_check_module_folders)
  cmake_parse_arguments(arg "" "" "LISTED;OTHERS" ${ARGN})
  set(root ${CMAKE_SOURCE_DIR})
  set(problems)
  foreach(dir IN LISTS arg_LISTED)
    if(NOT IS_DIRECTORY ${root}/${dir})
      list(APPEND problems "  ${dir}/ is listed as a module but does not exist")
    endif()
  endforeach()

  file(GLOB top RELATIVE ${root} LIST_DIRECTORIES true ${root}/*)
  file(GLOB under_engine RELATIVE ${root} LIST_DIRECTORIES true ${root}/engine/*)
  foreach(dir IN LISTS top under_engine)
    if(NOT IS_DIRECTORY ${root}/${dir} OR dir STREQUAL "engine")
      continue()
    endif()
    get_filename_component(leaf ${dir} NAME)
    # Hidden folders and build trees (any folder configured by CMake) are not sources.
    if(leaf MATCHES "^\\." OR leaf MATCHES "^build" OR EXISTS ${root}/${dir}/CMakeCache.txt)
      continue()
    endif()
    if(dir IN_LIST arg_LISTED OR dir IN_LIST arg_OTHERS)
      continue()
    endif()
    kb_has_sources(${root}/${dir} has)
    if(has)
      list(APPEND problems "  ${dir}/ holds sources but no module list in CMakeLists.txt names it")
    endif()
  endforeach()

  if(problems)
    list(JOIN problems "\n" text)
    message(FATAL_ERROR "Module folders and CMakeLists.txt disagree:\n${text}")
  endif()
endfunction()

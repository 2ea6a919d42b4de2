# Dense streets: levels 3, 8 and 13 with 30 AI cars on their routes, driven by the autopilot.
# Every run completes with every stop served and at least half its health, and no AI car runs
# into the bus (bumps the bus causes itself are allowed). The first bus by default;
# KERBSIDE_DENSE_TRAFFIC_BUSES="1 2 3" (or "all", the garage's 13) picks others.
set(buses 1)
if(DEFINED ENV{KERBSIDE_DENSE_TRAFFIC_BUSES})
  set(buses "$ENV{KERBSIDE_DENSE_TRAFFIC_BUSES}")
  if(buses STREQUAL "all")
    set(buses 1 2 3 4 5 6 7 8 9 10 11 12 13)
  else()
    separate_arguments(buses)
  endif()
endif()
set(failures "")
foreach(level 3 8 13)
  foreach(bus IN LISTS buses)
    execute_process(COMMAND ${KERBSIDE} play --headless --level ${level} --bus ${bus} --autopilot --json --traffic 30
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 600)
    string(JSON outcome ERROR_VARIABLE e1 GET "${out}" outcome)
    string(JSON stops ERROR_VARIABLE e2 GET "${out}" stops)
    string(JSON stopsTotal ERROR_VARIABLE e3 GET "${out}" stopsTotal)
    string(JSON health ERROR_VARIABLE e4 GET "${out}" health)
    string(JSON byAI ERROR_VARIABLE e5 GET "${out}" busHits byAI)
    string(JSON byBus ERROR_VARIABLE e6 GET "${out}" busHits byBus)
    string(JSON taken ERROR_VARIABLE e7 GET "${out}" timeTaken)
    message("level ${level}, bus ${bus}: ${outcome}, ${stops} of ${stopsTotal} stops, health ${health}, "
            "${taken} s, bus hits ${byAI} by AI cars and ${byBus} by the bus")
    if(NOT rc EQUAL 0 OR e1 OR e5 OR NOT outcome STREQUAL "complete" OR NOT stops EQUAL stopsTotal
       OR health LESS 5 OR NOT byAI EQUAL 0)
      string(APPEND failures " level${level}/bus${bus}")
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "dense traffic runs that fell short:${failures}")
endif()

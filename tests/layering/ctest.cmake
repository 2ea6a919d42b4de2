# Includes follow the layers: engine/ <- vehicle/ <- game folders, game to game only as allowed;
# inside engine/, its modules' layers (engine-layers.txt).
list(JOIN KB_ENGINE_FOLDERS "|" kb_layer_engine)
list(APPEND kb_layer_engine ${KB_WINDOW_FOLDERS})
list(JOIN kb_layer_engine "|" kb_layer_engine)
list(JOIN KB_VEHICLE_FOLDERS "|" kb_layer_vehicle)
list(JOIN KB_GAME_FOLDERS "|" kb_layer_game)
add_test(NAME layering/includes
         COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} "-DENGINE=${kb_layer_engine}"
                 "-DVEHICLE=${kb_layer_vehicle}" "-DGAME=${kb_layer_game}"
                 -DALLOWED=${CMAKE_CURRENT_LIST_DIR}/allowed-includes.txt
                 -DENGINE_LAYERS=${CMAKE_CURRENT_LIST_DIR}/engine-layers.txt
                 -P ${CMAKE_CURRENT_LIST_DIR}/check_includes.cmake)

# The check itself, on a small tree with one fault of each kind and one allowed include.
add_test(NAME layering/finds_each_fault
         COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_CURRENT_LIST_DIR}/data "-DENGINE=engine/e|engine/f" -DVEHICLE=vehicle
                 "-DGAME=level|menus" -DALLOWED=${CMAKE_CURRENT_LIST_DIR}/data/allowed.txt
                 -DENGINE_LAYERS=${CMAKE_CURRENT_LIST_DIR}/data/engine-layers.txt
                 -P ${CMAKE_CURRENT_LIST_DIR}/check_includes.cmake)
set_tests_properties(layering/finds_each_fault PROPERTIES
  PASS_REGULAR_EXPRESSION "engine/e/A.h: #include \"level/X.h\".*engine/e/D.h: #include \"engine/f/C.h\".*vehicle/V.h: #include \"menus/M.h\".*level/L.h: #include <SDL.h>.*level/L.h: #include \"menus/M.h\""
  FAIL_REGULAR_EXPRESSION "Ok.h|engine/e/B.h|engine/f/C.h: |vehicle/W.h|level/Y.h|<string>|btBullet|every include follows")

# The include check (run on the whole tree by scripts/test.sh) names each include against the
# layers in a small tree, and none of those the layers allow.
file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/src/board/board.cpp "#include \"board/board.h\"\n#include \"meta/ui/popup.h\"\n#include <vector>\n")
file(WRITE ${WORK}/src/meta/map/map.cpp "#include \"meta/ui/popup.h\"\n#include \"meta/play/ui_top.h\"\n")
file(WRITE ${WORK}/src/meta/ui/popup.cpp "#include \"meta/audio/audio_manager.h\"\n")
file(WRITE ${WORK}/src/meta/audio/audio_manager.cpp "#include \"meta/ui/popup.h\"\n")
file(WRITE ${WORK}/src/services/setup.cpp "#include \"sim/plugin.h\"\n#include \"server/server.h\"\n")
file(WRITE ${WORK}/src/engine/engine.cpp "#include \"engine/object.h\"\n#include \"board/board.h\"\n")
file(WRITE ${WORK}/src/app/main.cpp "#include \"sim/plugin.h\"\n#include \"meta/play/ui_top.h\"\n")
file(WRITE ${WORK}/tools/levels/tool.cpp "#include \"app/game_session.h\"\n#include \"board/board.h\"\n")
file(WRITE ${WORK}/src/widgets/w.cpp "#include \"engine/object.h\"\n")
execute_process(COMMAND bash ${SCRIPT} ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "wrong includes passed:\n${out}")
endif()
foreach(expected
    "src/board/board.cpp:2: board may not include meta/ui"
    "src/meta/map/map.cpp:2: meta/map may not include meta/play"
    "src/meta/audio/audio_manager.cpp:1: meta/audio may not include meta/ui"
    "src/services/setup.cpp:1: services may not include sim"
    "src/engine/engine.cpp:2: engine may not include board"
    "tools/levels/tool.cpp:1: tools may not include app"
    "the folder widgets has no rule"
    "7 include(s) against the layers")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing \"${expected}\" in:\n${out}")
  endif()
endforeach()
foreach(allowed "src/board/board.cpp:1:" "src/meta/map/map.cpp:1:" "src/meta/ui/popup.cpp" "src/services/setup.cpp:2:"
                "src/app/main.cpp" "tools/levels/tool.cpp:2:")
  string(FIND "${out}" "${allowed}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "an allowed include was reported (${allowed}):\n${out}")
  endif()
endforeach()

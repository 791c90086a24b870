# A GoogleTest program registered with ctest one entry per test suite, so that `ctest -j` runs the
# suites of one program side by side. The suites are listed from the program itself after each
# link, so a suite added to a source needs no CMake edit. Every entry runs offscreen.
#   apuracao_testes_por_suite(<target> PREFIXO <prefix> [CUSTO <n>])   entries "<prefix><Suite>"
# CUSTO (ctest's COST) starts the slow programs' suites first on a clean build, which has no
# timings of earlier runs.
set(APURACAO_LISTA_SUITES ${CMAKE_CURRENT_LIST_DIR}/ListaSuites.cmake)

function(apuracao_testes_por_suite alvo)
  cmake_parse_arguments(A "" "PREFIXO;CUSTO" "" ${ARGN})
  if(NOT A_CUSTO)
    set(A_CUSTO 0)
  endif()
  set(_lista ${CMAKE_CURRENT_BINARY_DIR}/${alvo}_suites.cmake)
  add_custom_command(TARGET ${alvo} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DPROGRAMA=$<TARGET_FILE:${alvo}> -DSAIDA=${_lista} -DPREFIXO=${A_PREFIXO} -DCUSTO=${A_CUSTO}
            -P ${APURACAO_LISTA_SUITES}
    BYPRODUCTS ${_lista}
    VERBATIM)
  # Until the program is built its suites are unknown: one entry says so and fails.
  set(_inclui ${CMAKE_CURRENT_BINARY_DIR}/${alvo}_inclui.cmake)
  file(WRITE ${_inclui}
    "if(EXISTS \"${_lista}\")\n"
    "  include(\"${_lista}\")\n"
    "else()\n"
    "  add_test([=[${A_PREFIXO}NAO_CONSTRUIDO]=] [=[${alvo}_NAO_CONSTRUIDO]=])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_inclui})
endfunction()

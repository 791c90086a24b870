# Writes the ctest entries of one GoogleTest program, one per suite (see TestesPorSuite.cmake).
# In: PROGRAMA (the test program), SAIDA (the file to write), PREFIXO (the entries' prefix),
# CUSTO (their ctest COST).
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${PROGRAMA} --gtest_list_tests
                OUTPUT_VARIABLE _saida ERROR_VARIABLE _erro RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  file(REMOVE ${SAIDA})
  message(FATAL_ERROR "${PROGRAMA} --gtest_list_tests failed (${_rc}): ${_erro}")
endif()
string(REPLACE ";" "" _saida "${_saida}")
string(REPLACE "\n" ";" _linhas "${_saida}")
set(_texto "")
set(_suites "")
foreach(_l IN LISTS _linhas)
  # A suite line starts in the first column and ends its name with a dot; tests are indented.
  if(_l MATCHES "^([^ #][^ ]*)\\.")
    set(_s ${CMAKE_MATCH_1})
    if(NOT _s IN_LIST _suites)
      list(APPEND _suites ${_s})
      string(APPEND _texto
        "add_test([=[${PREFIXO}${_s}]=] [=[${PROGRAMA}]=] [=[--gtest_filter=${_s}.*]=])\n"
        "set_tests_properties([=[${PREFIXO}${_s}]=] PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen COST ${CUSTO})\n")
    endif()
  endif()
endforeach()
if(_suites STREQUAL "")
  message(FATAL_ERROR "${PROGRAMA} lists no test suite")
endif()
# Written only when it changes, so ctest's view of a program is stable between links.
set(_antigo "")
if(EXISTS ${SAIDA})
  file(READ ${SAIDA} _antigo)
endif()
if(NOT _antigo STREQUAL _texto)
  file(WRITE ${SAIDA} "${_texto}")
endif()

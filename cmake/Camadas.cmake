# Include roots follow the layers: a library exposes only its own headers, so a target reaches the
# headers of what it links and of nothing else (a layer cannot include what it does not link).

# A platform library is included as "<folder>/<Header>.h" ("sql/Query.h"). Its users get a root of
# its own in the build folder holding only a link to its folder, not the whole platform/ folder.
function(apuracao_cabecalhos_plataforma alvo)
  get_filename_component(_pasta ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(_raiz ${CMAKE_BINARY_DIR}/include/${alvo})
  file(MAKE_DIRECTORY ${_raiz})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${_raiz}/${_pasta} SYMBOLIC)
  target_include_directories(${alvo} PUBLIC ${_raiz})
endfunction()

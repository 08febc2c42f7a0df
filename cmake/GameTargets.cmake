# game_area(<target> <folder> <deps...>)
# Builds every .cpp below <folder> into one static library, but for the folders listed in
# GAME_NESTED_FLOORS, which are floors with libraries of their own. Folders that have no
# sources yet give an INTERFACE library so that dependants still link.
set(GAME_AREAS "" CACHE INTERNAL "")
function(game_area target folder)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  foreach(nested ${GAME_NESTED_FLOORS})
    if(nested MATCHES "^${folder}/")
      list(FILTER srcs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${nested}/")
    endif()
  endforeach()
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARGN} Threads::Threads)
    game_floor_link_check(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARGN})
  endif()
  set(GAME_AREAS ${GAME_AREAS} ${target} CACHE INTERNAL "")
endfunction()

# game_floor_link_check(<library>)
# Links every object of <library>, with nothing but the libraries it declares, into a small
# program of its own that the normal build makes. A call into a floor above through a bare
# declaration passes every include check; here it fails to link.
function(game_floor_link_check lib)
  set(main ${CMAKE_BINARY_DIR}/floor_link_main.cpp)
  if(NOT EXISTS ${main})
    file(WRITE ${main} "int main() { return 0; }\n")
  endif()
  add_executable(${lib}_floor_link ${main})
  target_link_libraries(${lib}_floor_link PRIVATE
    "-Wl,--whole-archive" "$<TARGET_FILE:${lib}>" "-Wl,--no-whole-archive" ${lib})
endfunction()

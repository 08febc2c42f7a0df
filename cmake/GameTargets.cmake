# game_area(<target> <folder> <deps...>)
# Builds every .cpp below <folder> into one static library. Folders that have no
# sources yet give an INTERFACE library so that dependants still link.
set(GAME_AREAS "" CACHE INTERNAL "")
function(game_area target folder)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARGN} Threads::Threads)
    # Some lower areas still call each other in a loop (fighters hold items, items hit
    # fighters): repeat the loop often enough on the link line for every order.
    set_property(TARGET ${target} PROPERTY LINK_INTERFACE_MULTIPLICITY 4)
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARGN})
  endif()
  set(GAME_AREAS ${GAME_AREAS} ${target} CACHE INTERNAL "")
endfunction()

# game_area_cycle(<a> <b>): lets two static areas call each other.
function(game_area_cycle a b)
  get_target_property(ta ${a} TYPE)
  get_target_property(tb ${b} TYPE)
  if(ta STREQUAL "STATIC_LIBRARY" AND tb STREQUAL "STATIC_LIBRARY")
    target_link_libraries(${a} PUBLIC ${b})
  endif()
endfunction()

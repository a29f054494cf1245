# Helpers shared by the layer libraries, the program and the tests.

function(bk_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 warns about its own std::variant and std::function internals.
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
  endif()
endfunction()

# lld links the large sanitized test programs in a fraction of ld.bfd's time
# and memory.
find_program(BK_LLD_PROGRAM ld.lld)
option(BK_LLD "Link the unoptimised (test) build with lld when it is installed" ON)
# Only unoptimised: optimised GCC code linked with lld loses its exception
# handling here (a throw ends in std::terminate), so release builds keep the
# system linker.
if(BK_LLD AND BK_LLD_PROGRAM AND CMAKE_BUILD_TYPE STREQUAL "Debug")
  add_link_options(-fuse-ld=lld)
endif()

if(BK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# A layer is a static library of every source below its folder.
#
# Its include root is a folder of links to its own source folder and to those
# of the layers it links, and no other: a file that includes a header of a
# layer above it, or of one it does not link, does not compile ("No such
# file"). Under src/ the folders are the layers' top-level names (runtime/,
# framework/, ...), so includes read the same as from src/.
function(bk_layer name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
  else()
    add_library(${name} STATIC ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  file(RELATIVE_PATH own ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/${dir})
  set(folders ${own})
  foreach(dep ${ARGN})
    if(TARGET ${dep})
      get_target_property(dep_folders ${dep} BK_LAYER_FOLDERS)
      if(dep_folders)
        list(APPEND folders ${dep_folders})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  foreach(folder ${folders})
    if(NOT IS_SYMLINK ${root}/${folder})
      get_filename_component(parent ${root}/${folder} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    endif()
  endforeach()
  set_target_properties(${name} PROPERTIES BK_LAYER_FOLDERS "${folders}")
  target_include_directories(${name} PUBLIC ${root})
  if(ARGN)
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
  bk_warnings(${name})
endfunction()

# Classes register themselves by name from static initialisers, which the
# linker would drop from a static library when nothing references them.
function(bk_link_registered target)
  target_link_libraries(${target} PRIVATE ${ARGN})
  foreach(lib ${ARGN})
    set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_${lib} WHOLE_ARCHIVE)
  endforeach()
endfunction()

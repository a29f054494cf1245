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

# The sanitized build is the test build: line tables are all its reports
# need (AddressSanitizer's stacks name function, file and line; UBSan's
# places are compiled in), and full debug information made its compiles
# about a tenth slower and its test programs a fifth larger.
# -DBK_SANITIZE_DEBUG_INFO=-g for a debugger's view of locals.
set(BK_SANITIZE_DEBUG_INFO -g1 CACHE STRING "Debug information of the sanitized build (-g1: line tables)")
if(BK_SANITIZE)
  if(BK_SANITIZE_DEBUG_INFO)
    # After the build type's -g, so it wins.
    add_compile_options(${BK_SANITIZE_DEBUG_INFO})
  endif()
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # AddressSanitizer fills new heap memory but not the stack: with every
  # local that is not set filled with a pattern, a value read before it is
  # written (a Box2D vector's constructor sets nothing) is the same wrong
  # number in every run instead of whatever the stack held.
  include(CheckCXXCompilerFlag)
  check_cxx_compiler_flag(-ftrivial-auto-var-init=pattern BK_HAS_AUTO_VAR_INIT)
  if(BK_HAS_AUTO_VAR_INIT)
    add_compile_options(-ftrivial-auto-var-init=pattern)
  endif()
endif()

# The layers are where the tests spend their run time: under the sanitizers
# they build at -Og, which compiles in about the time of -O0 (-O1 took half
# as long again) and runs the script tests in about half the time. The test
# files, the test helpers and generated code, most of what is compiled and
# little of what runs, stay at -O0. Every sanitizer check stays on.
# Empty: all at -O0.
set(BK_SANITIZE_LAYER_OPTIMIZE -Og CACHE STRING "Optimisation of the layer libraries in the sanitized build (empty: none)")
function(bk_layer_optimize target)
  if(BK_SANITIZE AND BK_SANITIZE_LAYER_OPTIMIZE)
    target_compile_options(${target} PRIVATE ${BK_SANITIZE_LAYER_OPTIMIZE})
  endif()
endfunction()

# A sanitized program or test program starts with our AddressSanitizer
# defaults (cmake/SanitizerDefaults.cpp says which and why).
function(bk_sanitizer_defaults target)
  if(BK_SANITIZE)
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/SanitizerDefaults.cpp)
    # Its own file: the entry point is found by its name in the program.
    set_source_files_properties(${CMAKE_SOURCE_DIR}/cmake/SanitizerDefaults.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()

# Generated script classes keep every check but UBSan's null and alignment
# checks, which guard each member access and were half of what their code
# generation cost under the sanitizers. What those catch still ends a test
# there: a member reached through null is a segmentation fault that
# AddressSanitizer reports with its stack, and generated code does not cast
# pointers to misaligned memory. The engine and run-time they call keep all.
set(BK_GENERATED_SANITIZE_SKIP "alignment,null" CACHE STRING
    "UBSan checks left out of generated script classes (empty: none)")
function(bk_generated_scripts target)
  if(BK_SANITIZE AND BK_GENERATED_SANITIZE_SKIP)
    target_compile_options(${target} PRIVATE -fno-sanitize=${BK_GENERATED_SANITIZE_SKIP})
  endif()
endfunction()
# The same for generated files inside a library of hand-written code.
function(bk_generated_sources)
  if(BK_SANITIZE AND BK_GENERATED_SANITIZE_SKIP AND ARGN)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS -fno-sanitize=${BK_GENERATED_SANITIZE_SKIP})
  endif()
  # After the library's own optimisation, so it wins: generated code builds at -O0.
  if(BK_SANITIZE AND BK_SANITIZE_LAYER_OPTIMIZE AND ARGN)
    set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_OPTIONS -O0)
  endif()
endfunction()

# Makes `target`'s include root: a folder of links, build/<dir>/layers/<target>/,
# to its own folders and to those of the libraries in USES, and no other.
# An entry of FOLDERS is a folder under src/ ("runtime") or NAME=PATH for one
# elsewhere (a tool's).
function(bk_include_root target)
  cmake_parse_arguments(arg "" "SCOPE" "FOLDERS;USES" ${ARGN})
  set(folders ${arg_FOLDERS})
  foreach(dep ${arg_USES})
    if(NOT TARGET ${dep})
      # Its folders are known only once it is made.
      message(FATAL_ERROR "${target}: ${dep} is not made yet")
    endif()
    get_target_property(dep_folders ${dep} BK_LAYER_FOLDERS)
    if(dep_folders)
      list(APPEND folders ${dep_folders})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  foreach(entry ${folders})
    if(entry MATCHES "^([^=]+)=(.+)$")
      set(link ${CMAKE_MATCH_1})
      set(dest ${CMAKE_MATCH_2})
    else()
      set(link ${entry})
      set(dest ${CMAKE_SOURCE_DIR}/src/${entry})
    endif()
    if(NOT IS_SYMLINK ${root}/${link})
      get_filename_component(parent ${root}/${link} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${dest} ${root}/${link} SYMBOLIC)
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES BK_LAYER_FOLDERS "${folders}")
  if(NOT arg_SCOPE)
    set(arg_SCOPE PUBLIC)
  endif()
  target_include_directories(${target} ${arg_SCOPE} ${root})
endfunction()

# A layer is a static library of every source below its folder.
#
# Its include root (bk_include_root) holds its own source folder and those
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
  bk_include_root(${name} FOLDERS ${own} USES ${ARGN})
  if(ARGN)
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
  bk_warnings(${name})
  bk_layer_optimize(${name})
endfunction()

# Classes register themselves by name from static initialisers, which the
# linker would drop from a static library when nothing references them.
function(bk_link_registered target)
  target_link_libraries(${target} PRIVATE ${ARGN})
  foreach(lib ${ARGN})
    set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_${lib} WHOLE_ARCHIVE)
  endforeach()
endfunction()

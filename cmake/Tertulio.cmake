# Shared build helpers: warnings, one static library per module, one test program per module.

add_library(tertulio_avisos INTERFACE)
target_compile_options(tertulio_avisos INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
  -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
if(TERTULIO_WERROR)
  target_compile_options(tertulio_avisos INTERFACE -Werror)
endif()
# A pointer into a value that is gone is a fault in every build, released ones included: GCC
# (from 12) sees it only when it optimises, so it must stop the build where it is seen.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
  target_compile_options(tertulio_avisos INTERFACE -Werror=dangling-pointer)
endif()
target_compile_definitions(tertulio_avisos INTERFACE QT_NO_KEYWORDS QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)

# tertulio_modulo(Nombre DEPENDE a b ...): a static library of every source in the module's folder.
function(tertulio_modulo nombre)
  cmake_parse_arguments(M "" "" "DEPENDE" ${ARGN})
  file(GLOB_RECURSE fuentes CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  add_library(${nombre} STATIC ${fuentes})
  target_include_directories(${nombre} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${nombre} PUBLIC ${M_DEPENDE} PRIVATE tertulio_avisos)
  set_target_properties(${nombre} PROPERTIES AUTOMOC ON)
endfunction()

# tertulio_pruebas(Nombre CARPETA dir DEPENDE libs... ETIQUETAS l... [SERIE]):
# one GoogleTest program; every test in it becomes a ctest entry with the given labels.
function(tertulio_pruebas nombre)
  cmake_parse_arguments(P "SERIE" "CARPETA" "DEPENDE;ETIQUETAS" ${ARGN})
  file(GLOB fuentes CONFIGURE_DEPENDS "${P_CARPETA}/*.cpp" "${P_CARPETA}/*.h")
  if(NOT fuentes)
    return()
  endif()
  add_executable(${nombre} ${fuentes} "${PROJECT_SOURCE_DIR}/tests/fixtures/main.cpp")
  target_link_libraries(${nombre} PRIVATE ${P_DEPENDE} tertulio_fixtures GTest::gmock tertulio_avisos)
  if("pantalla" IN_LIST P_ETIQUETAS)
    # Programs that show windows get a QApplication on the X display.
    target_link_libraries(${nombre} PRIVATE Qt6::Widgets)
    target_compile_definitions(${nombre} PRIVATE TERTULIO_PRUEBAS_VENTANAS)
  endif()
  set_target_properties(${nombre} PROPERTIES AUTOMOC ON)
  # Tests that read the sources themselves (the text tables, for one) find them here.
  target_compile_definitions(${nombre} PRIVATE TERTULIO_FUENTES="${PROJECT_SOURCE_DIR}")
  set(propiedades)
  if(P_ETIQUETAS)
    list(APPEND propiedades LABELS "${P_ETIQUETAS}")
  endif()
  if(P_SERIE)
    # These drive the real program through whole journeys (twenty relaunches, an update held
    # through a meeting), which take minutes on a quiet machine.
    list(APPEND propiedades RUN_SERIAL TRUE TIMEOUT 600)
  else()
    list(APPEND propiedades TIMEOUT 300)
  endif()
  gtest_discover_tests(${nombre} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ${propiedades})
endfunction()

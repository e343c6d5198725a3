# The Windows build's own program, run under Wine in an X server, prefix
# and virtual desktop of the test's own.  Included by tests/CMakeLists.txt
# of the native build when WHEEZLE_WINDOWS_BUILD names the Windows build
# tree, which holds wheezle.exe and the test driver.

set(WHEEZLE_WINE_SCREENSHOTS ${CMAKE_CURRENT_BINARY_DIR}/wine-screenshots)

add_test(NAME wine_program
    COMMAND ${WHEEZLE_PYTEST} ${CMAKE_CURRENT_LIST_DIR}/test_program_under_wine.py
            --exe ${WHEEZLE_WINDOWS_BUILD}/wheezle.exe
            --driver ${WHEEZLE_WINDOWS_BUILD}/tests/wine/wheezle_driver.exe
            --shots ${WHEEZLE_WINE_SCREENSHOTS})
# A fresh prefix and one program run take a minute; the limit leaves room
# for a loaded machine.
set_tests_properties(wine_program PROPERTIES LABELS desktop TIMEOUT 600)

# The journeys every build plays (tests/journeys), on this one, the
# reference; results beside the native build's (tests/x11/CMakeLists.txt).
add_test(NAME wine_journeys
    COMMAND ${WHEEZLE_PYTHON_MODULE} tests.wine.wine_journeys
            --exe ${WHEEZLE_WINDOWS_BUILD}/wheezle.exe
            --driver ${WHEEZLE_WINDOWS_BUILD}/tests/wine/wheezle_driver.exe
            --screenshots ${WHEEZLE_WINE_SCREENSHOTS}
            --results ${PROJECT_BINARY_DIR}/journey-results)
set_tests_properties(wine_journeys PROPERTIES LABELS desktop TIMEOUT 600)

# The web page in Debian's Chromium, in an Xvfb and with a sound server of
# each test's own (browser.py), driven as a person would.  Label "web";
# screenshots are kept in the build tree, to be looked at.
set(WHEEZLE_WEB_SCREENSHOTS ${CMAKE_BINARY_DIR}/tests/web/screenshots)

# The journeys every build plays (tests/journeys), on this one; its results
# beside the page, in the form compare_builds.py reads.
add_test(NAME web_journeys
         COMMAND ${WHEEZLE_PYTHON_MODULE} tests.web.web_journeys
                 ${WHEEZLE_PAGE_DIR} ${WHEEZLE_WEB_SCREENSHOTS} --results ${CMAKE_BINARY_DIR}/journey-results)
set_tests_properties(web_journeys PROPERTIES LABELS web TIMEOUT 600)
# Those that take a picture, again at a device pixel ratio of 2.
add_test(NAME web_journeys_2x
         COMMAND ${WHEEZLE_PYTHON_MODULE} tests.web.web_journeys
                 ${WHEEZLE_PAGE_DIR} ${WHEEZLE_WEB_SCREENSHOTS} --results ${CMAKE_BINARY_DIR}/journey-results
                 --scale 2)
set_tests_properties(web_journeys_2x PROPERTIES LABELS web TIMEOUT 600)

# The page's own: sound measured to the render quantum and for clicks, the
# browser's focus, the end of the program, a scale of 2, what a screen
# reader reads (the browser's accessibility tree), a failed load; small
# screens held either way and turned (web_small_screens), and a visitor's
# visits: the welcome line, installable, offline after one visit, a new
# version replacing the kept one (web_visits).
foreach(test keyboard_journey menus_journey scale_journey accessible_journey load_failure small_screens visits)
    add_test(NAME web_${test}
             COMMAND ${WHEEZLE_PYTEST} ${CMAKE_CURRENT_LIST_DIR}/test_${test}.py
                     --page-dir ${WHEEZLE_PAGE_DIR} --shots ${WHEEZLE_WEB_SCREENSHOTS})
    set_tests_properties(web_${test} PROPERTIES LABELS web TIMEOUT 300)
endforeach()

# With a finger at a phone's size (touch_screen.py): the journeys again, as
# taps.
add_test(NAME web_touch_journeys
         COMMAND ${WHEEZLE_PYTHON_MODULE} tests.web.web_touch_journeys
                 ${WHEEZLE_PAGE_DIR} ${WHEEZLE_WEB_SCREENSHOTS})
set_tests_properties(web_touch_journeys PROPERTIES LABELS web TIMEOUT 600)
# The published zip unpacked and served from a parent directory: every
# journey at /games/wheezle/, one at the server's root (web_published.py).
add_test(NAME web_published
         COMMAND ${WHEEZLE_PYTHON_MODULE} tests.web.web_published
                 ${WHEEZLE_WEB_ZIP} ${WHEEZLE_WEB_SCREENSHOTS})
set_tests_properties(web_published PROPERTIES LABELS web TIMEOUT 600)
# Lighthouse's audits of the page as a phone and as a desktop load it
# (test_lighthouse.py): the project's pinned lighthouse (package.json,
# installed by scripts/setup.sh) on Debian's Chromium.
add_test(NAME web_lighthouse
         COMMAND ${WHEEZLE_PYTEST} ${PROJECT_SOURCE_DIR}/tests/web/test_lighthouse.py
                 --page-dir ${WHEEZLE_PAGE_DIR} --lighthouse ${PROJECT_SOURCE_DIR}/node_modules/.bin/lighthouse)
set_tests_properties(web_lighthouse PROPERTIES LABELS web TIMEOUT 600)

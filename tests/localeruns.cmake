# SPDX-FileCopyrightText: 2026 The Trenivo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Included from tests/<name>.cmake: further runs of the test `${name}` under
# other locales, each with a home of its own. A run named <name>.<language>
# has LANG and LC_ALL set to the locale and TRENIVO_TEST_LANGUAGE to the
# language it must show.
function(trenivo_locale_run language locale)
    set(run "${name}.${language}")
    set(run_home "${home}-${language}")
    add_test(NAME ${run}.freshhome
        COMMAND ${CMAKE_COMMAND} -DDIR=${run_home} -P ${CMAKE_SOURCE_DIR}/cmake/freshdir.cmake)
    set_tests_properties(${run}.freshhome PROPERTIES FIXTURES_SETUP ${run}.home)
    add_test(NAME ${run} COMMAND ${name} WORKING_DIRECTORY "${run_home}/work")
    set(env "${TRENIVO_TEST_ENVIRONMENT}")
    list(FILTER env EXCLUDE REGEX "^(LANG|LC_ALL)=")
    set_tests_properties(${run} PROPERTIES
        FIXTURES_REQUIRED ${run}.home
        TIMEOUT 120
        ENVIRONMENT "${env};LANG=${locale};LC_ALL=${locale};TRENIVO_TEST_LANGUAGE=${language};HOME=${run_home};XDG_CONFIG_HOME=${run_home}/.config;XDG_DATA_HOME=${run_home}/.local/share;XDG_CACHE_HOME=${run_home}/.cache;XDG_RUNTIME_DIR=${run_home}/run")
endfunction()

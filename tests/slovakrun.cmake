# SPDX-FileCopyrightText: 2026 The Trenivo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Included from tests/<name>.cmake: a second run of the test `${name}` under the
# Slovak locale, with TRENIVO_TEST_LANGUAGE=sk and a home of its own.
set(_sk_home "${home}-sk")
add_test(NAME ${name}.sk.freshhome
    COMMAND ${CMAKE_COMMAND} -DDIR=${_sk_home} -P ${CMAKE_SOURCE_DIR}/cmake/freshdir.cmake)
set_tests_properties(${name}.sk.freshhome PROPERTIES FIXTURES_SETUP ${name}.sk.home)
add_test(NAME ${name}.sk COMMAND ${name} WORKING_DIRECTORY "${_sk_home}/work")
set(_sk_env "${TRENIVO_TEST_ENVIRONMENT}")
list(FILTER _sk_env EXCLUDE REGEX "^(LANG|LC_ALL)=")
set_tests_properties(${name}.sk PROPERTIES
    FIXTURES_REQUIRED ${name}.sk.home
    TIMEOUT 120
    ENVIRONMENT "${_sk_env};LANG=sk_SK.UTF-8;LC_ALL=sk_SK.UTF-8;TRENIVO_TEST_LANGUAGE=sk;HOME=${_sk_home};XDG_CONFIG_HOME=${_sk_home}/.config;XDG_DATA_HOME=${_sk_home}/.local/share;XDG_CACHE_HOME=${_sk_home}/.cache;XDG_RUNTIME_DIR=${_sk_home}/run")

# SPDX-FileCopyrightText: 2026 The Trenivo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# bash completion for trenivo-words

_trenivo_words()
{
    local cur prev command word i
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD - 1]}

    # the command is the first word after the global options
    command=
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        case $word in
        --list) ((i++)) ;;
        -*) ;;
        *)
            command=$word
            break
            ;;
        esac
    done

    case $prev in
    --list)
        COMPREPLY=($(compgen -W "words grammar" -- "$cur"))
        return
        ;;
    --format)
        if [[ $command == export ]]; then
            COMPREPLY=($(compgen -W "kvtml anki csv tsv" -- "$cur"))
        else
            COMPREPLY=($(compgen -W "csv tsv kvtml anki apkg colpkg" -- "$cur"))
        fi
        return
        ;;
    --encoding)
        COMPREPLY=($(compgen -W "utf8 windows-1250 iso8859-2" -- "$cur"))
        return
        ;;
    --input-encoding)
        COMPREPLY=($(compgen -W "utf-8 utf-16 windows-1250 iso-8859-2" -- "$cur"))
        return
        ;;
    --separator)
        COMPREPLY=($(compgen -W ", ; tab |" -- "$cur"))
        return
        ;;
    --voice)
        COMPREPLY=($(compgen -W "en-us en-gb" -- "$cur"))
        return
        ;;
    --media)
        COMPREPLY=($(compgen -d -- "$cur"))
        return
        ;;
    --columns | --lesson | --deck | --notetype | --at)
        return
        ;;
    esac

    if [[ -z $command ]]; then
        COMPREPLY=($(compgen -W "import export speak check progress --list --help --version" -- "$cur"))
        return
    fi

    local options
    case $command in
    import) options="--format --columns --separator --input-encoding --lesson --deck --notetype --media --encoding --list --help" ;;
    export) options="--format --with-progress --list --help" ;;
    speak) options="--english --slovak --voice --dry-run --replace --jobs --list --help" ;;
    check) options="--json --list --help" ;;
    progress) options="--at --json --merge --list --help" ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    elif [[ $command == import ]]; then
        # the files of the formats import reads, by their extension in any
        # case, and directories; plain patterns, whatever the user's shopt
        local file
        COMPREPLY=()
        while IFS= read -r file; do
            case ${file,,} in
            *.csv | *.tsv | *.tab | *.kvtml | *.txt | *.apkg | *.colpkg) COMPREPLY+=("$file") ;;
            esac
        done < <(compgen -f -- "$cur")
        while IFS= read -r file; do
            COMPREPLY+=("$file")
        done < <(compgen -d -- "$cur")
    elif [[ $command == export ]]; then
        COMPREPLY=($(compgen -f -- "$cur"))
    elif [[ $command == progress && " ${COMP_WORDS[*]:1:COMP_CWORD-1} " == *" --merge "* ]]; then
        # other histories: *.reviews and the copies a save kept of one
        local file
        COMPREPLY=()
        while IFS= read -r file; do
            case $file in
            *.reviews | *.reviews.changed-*) COMPREPLY+=("$file") ;;
            esac
        done < <(compgen -f -- "$cur")
        while IFS= read -r file; do
            COMPREPLY+=("$file")
        done < <(compgen -d -- "$cur")
    fi
}
complete -o filenames -F _trenivo_words trenivo-words

# bash completion for glyphcrate-cli                       -*- shell-script -*-
# The command first, then the options that command takes (as `glyphcrate-cli COMMAND --help`
# lists them), their values, and files.

_glyphcrate_cli() {
  local cur prev words cword split
  _init_completion -s || return

  if ((cword == 1)); then
    if [[ $cur == -* ]]; then
      COMPREPLY=($(compgen -W '--help --version' -- "$cur"))
    else
      COMPREPLY=($(compgen -W 'list save-all save-grouped save-one-file' -- "$cur"))
    fi
    return
  fi

  case $prev in
    --filter)
      COMPREPLY=($(compgen -W 'all standard icons bitmaps cursors' -- "$cur"))
      return
      ;;
    --names)
      COMPREPLY=($(compgen -W 'numbers source' -- "$cur"))
      return
      ;;
    --format)
      COMPREPLY=($(compgen -W 'ico png' -- "$cur"))
      return
      ;;
    --folder)
      _filedir -d
      return
      ;;
    --output)
      _filedir
      return
      ;;
    --type)
      COMPREPLY=($(compgen -W 'icon bitmap cursor' -- "$cur"))
      return
      ;;
    --size)
      COMPREPLY=($(compgen -W '16 24 32 48 64 128 256' -- "$cur"))
      return
      ;;
    --depth)
      COMPREPLY=($(compgen -W '1 4 8 16 24 32' -- "$cur"))
      return
      ;;
    --sizes)
      COMPREPLY=($(compgen -W '16,24,32,48,64,256 16,32,48,256' -- "$cur"))
      return
      ;;
    --prefix | --name | --language | --index)
      return
      ;;
  esac
  $split && return

  if [[ $cur == -* ]]; then
    local options='--filter --bitmaps-to-icons --help'
    options+=' --type --name --language --index --size --depth --largest'
    case ${words[1]} in
      list) options+=' --json' ;;
      save-all) options+=' --folder --prefix --create --names --format --png-icons --quiet' ;;
      save-grouped) options+=' --folder --prefix --create --names --png-icons --quiet' ;;
      save-one-file) options+=' --output --sizes --png-icons --quiet' ;;
      *) return ;;
    esac
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
    return
  fi

  # A module may have any name: every file is offered.
  _filedir
} &&
  complete -F _glyphcrate_cli glyphcrate-cli

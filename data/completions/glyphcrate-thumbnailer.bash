# bash completion for glyphcrate-thumbnailer               -*- shell-script -*-
# [-s SIZE] INPUT OUTPUT, or --help, --version.

_glyphcrate_thumbnailer() {
  local cur prev words cword
  _init_completion || return

  case $prev in
    -s | --size)
      COMPREPLY=($(compgen -W '32 48 64 96 128 256 512 1024' -- "$cur"))
      return
      ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W '-s --size --help --version' -- "$cur"))
    return
  fi
  _filedir
} &&
  complete -F _glyphcrate_thumbnailer glyphcrate-thumbnailer

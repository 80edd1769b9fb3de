# bash completion for glyphcrate                           -*- shell-script -*-
# One file to open in the window, or --help, --version.

_glyphcrate() {
  local cur prev words cword
  _init_completion || return

  if [[ $cur == -* ]]; then
    ((cword == 1)) && COMPREPLY=($(compgen -W '--help --version' -- "$cur"))
    return
  fi
  ((cword == 1)) && _filedir
} &&
  complete -F _glyphcrate glyphcrate

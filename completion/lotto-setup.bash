# bash completion for lotto-setup: its options, the values of the answers that take few
# (--picks, --bonus, --hits), and directories for -C/--directory. An option already on the line
# is not offered again, since each may be given once, nor one that cannot go with it (--check
# with the answers, --plain or --seed); after -- nothing is offered.
# Installed as /usr/share/bash-completion/completions/lotto-setup; works sourced on its own too.

_lotto_setup() {
  local words=() joined=0 i word
  # Bash splits --picks=6 into --picks, = and 6 where COMP_WORDBREAKS holds "="; the words
  # are joined back, so that an option and its value are seen the same way either side.
  for ((i = 0; i <= COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if [[ $word == "=" && ${#words[@]} -gt 1 && ${words[-1]} == --* ]]; then
      words[-1]+="="
      joined=1
    elif ((joined)); then
      words[-1]+=$word
      joined=0
    else
      words+=("$word")
    fi
  done
  local cur=${words[-1]} prev=""
  ((${#words[@]} > 2)) && prev=${words[-2]}

  # The option whose value is being completed, and what the replies are put after: the
  # option and its "=" when bash did not split them off the value being completed.
  local option="" value=$cur before=""
  if [[ $cur == --*=* ]]; then
    option=${cur%%=*}
    value=${cur#*=}
    [[ ${COMP_WORDS[COMP_CWORD]} == *=* ]] && before="$option="
  elif [[ $prev == -* && $prev != *=* ]]; then
    option=$prev
  fi

  local given=" ${words[*]:1:${#words[@]}-2} "
  [[ $given == *" -- "* ]] && return 0

  local values=""
  case $option in
    --picks) values="5 6 7" ;;
    --bonus) values="Y N" ;;
    --hits) values="2 3 4" ;;
    -C | --directory)
      compopt -o filenames 2>/dev/null
      mapfile -t COMPREPLY < <(compgen -P "$before" -d -- "$value")
      return 0
      ;;
    --state | --numbers | --seed) return 0 ;;  # anything may be typed: nothing to offer
  esac
  if [[ -n $values ]]; then
    mapfile -t COMPREPLY < <(compgen -P "$before" -W "$values" -- "$value")
    return 0
  fi

  local candidates=() name
  # What says how to write, which a look that changes nothing does not take.
  local writing=" --plain --state --numbers --picks --bonus --hits --seed " checking=0 each
  [[ $given == *" --check "* ]] && checking=1
  for name in --help -h --version -V --plain --check --state --numbers --picks --bonus --hits \
    -C --directory --seed --; do
    if [[ $name == --check ]]; then
      for each in $writing; do [[ $given == *" $each"[\ =]* ]] && continue 2; done
    elif ((checking)) && [[ $writing == *" $name "* ]]; then
      continue
    fi
    case $name in
      --help | -h) [[ $given == *" --help "* || $given == *" -h "* ]] && continue ;;
      --version | -V) [[ $given == *" --version "* || $given == *" -V "* ]] && continue ;;
      -C | --directory) [[ $given == *" -C "* || $given == *" --directory"[\ =]* ]] && continue ;;
      --) ;;
      *) [[ $given == *" $name"[\ =]* ]] && continue ;;
    esac
    candidates+=("$name")
  done
  mapfile -t COMPREPLY < <(compgen -W "${candidates[*]}" -- "$cur")
}
complete -F _lotto_setup lotto-setup

# bash completion for lotto-setup: its options, the values of the answers that take few
# (--picks, --bonus, --hits), and directories for -C/--directory. Nothing is offered that the
# program would refuse: an option already on the line (each may be given once), --plain or --form
# with an answer or an answer with either, the two together, --check with an answer, --plain,
# --form or --seed (or these with --check), anything with --help or --version, anything after --.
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
  # option and its "=" when bash did not split them off the value being completed (where "="
  # is not in COMP_WORDBREAKS). Where it did, the word being replaced is the value alone, or
  # the "=" itself right after it is typed, which readline leaves in place.
  local option="" value=$cur before=""
  if [[ $cur == --*=* ]]; then
    option=${cur%%=*}
    value=${cur#*=}
    [[ ${COMP_WORDS[COMP_CWORD]} == --*=* ]] && before="$option="
  elif [[ $prev == -* && $prev != *=* ]]; then
    option=$prev
  fi

  local given=" ${words[*]:1:${#words[@]}-2} "
  [[ $given == *" -- "* ]] && return 0
  # --help and --version take no other argument.
  local name answered=0
  for name in --help -h --version -V; do
    [[ $given == *" $name "* ]] && return 0
  done
  for name in --state --numbers --picks --bonus --hits; do
    [[ $given == *" $name"[\ =]* ]] && answered=1
  done

  local values=""
  case $option in
    --picks) values="5 6 7" ;;
    --bonus) values="Y N yes no" ;;  # only the first letter counts, in either case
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

  local candidates=()
  local asking=0  # the dialogue or the form asked for, which ask the questions themselves
  [[ $given == *" --plain "* || $given == *" --form "* ]] && asking=1
  local checking=0  # a look, which takes nothing that says how to write or how to ask
  [[ $given == *" --check "* ]] && checking=1
  local seeded=0
  [[ $given == *" --seed"[\ =]* ]] && seeded=1
  for name in --help -h --version -V --plain --form --check --state --numbers --picks --bonus \
    --hits -C --directory --seed --; do
    case $name in
      --help | -h | --version | -V) [[ $given != "  " ]] && continue ;;
      -C | --directory) [[ $given == *" -C "* || $given == *" --directory"[\ =]* ]] && continue ;;
      --plain | --form) ((asking || answered || checking)) && continue ;;
      --check) ((asking || answered || checking || seeded)) && continue ;;
      --state | --numbers | --picks | --bonus | --hits)
        [[ $given == *" $name"[\ =]* ]] || ((asking || checking)) && continue
        ;;
      --seed) ((seeded || checking)) && continue ;;
      --) ;;
      *) [[ $given == *" $name"[\ =]* ]] && continue ;;
    esac
    candidates+=("$name")
  done
  mapfile -t COMPREPLY < <(compgen -W "${candidates[*]}" -- "$cur")
}
complete -F _lotto_setup lotto-setup

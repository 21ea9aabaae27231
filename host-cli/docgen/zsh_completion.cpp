/*
 * Builds the zsh script: a _tavlek function that first declares arrays made from the command table
 * and then runs fixed text that looks things up in them. The fixed text walks the words before the
 * cursor to find the command, its arguments and the prefix and registry choice. It then offers, in
 * this order, values for the preceding option, option names, commands, or candidates for the
 * current argument. The arrays have to come first and keep the names that the fixed text uses.
 */
#include "cli/help_text.h"
#include "docgen/completion_words.h"
#include "docgen/completions.h"

namespace tavlek::docgen {

using cli::CommandDefinition;
using cli::OptionDefinition;

std::string ZshCompletion() {
  const GlobalWords global = GlobalWordsOf();
  // The #compdef tag has to be on the first line, where compinit looks for it.
  std::string out = std::string("#compdef tavlek\n# zsh completion for tavlek. ") + kMadeFrom + "\n\n_tavlek() {\n";
  out += "  local -a commands=(\n";
  for (const CommandDefinition* definition : cli::VisibleCommands()) {
    // _describe takes the part before the first colon as the candidate and the rest as its
    // description, so a colon in the summary does no harm.
    out += "    " + ShellQuoted(std::string(definition->name) + ":" + definition->summary) + "\n";
  }
  out += "  )\n  local -a global_options=(\n";
  for (const OptionDefinition& option : cli::GlobalOptions()) {
    for (const std::string& form : Forms(option)) out += "    " + ShellQuoted(form + ":" + option.help) + "\n";
  }
  out += "  )\n";
  out += "  local -a global_flags=(" + Join(global.flags) + ") global_values=(" + Join(global.values) + ")\n";
  out += "  local -a global_files=(" + Join(global.files) + ") global_folders=(" + Join(global.folders) + ")\n";
  out += "  local -A arguments=(\n";
  for (const CommandDefinition* definition : cli::VisibleCommands()) {
    // An associative array holds plain strings and is filled from alternating keys and values, so
    // the names are joined into one quoted word. The fixed text splits them again with ${=...}.
    out += std::string("    ") + definition->name + " " + ShellQuoted(Join(ArgumentNames(*definition))) + "\n";
  }
  out += "  )\n  local -A command_values=(\n";
  for (const CommandDefinition* definition : cli::VisibleCommands()) {
    out += std::string("    ") + definition->name + " " + ShellQuoted(Join(ValueOptions(*definition))) + "\n";
  }
  out += "  )\n  local -A command_options=(\n";
  for (const CommandDefinition* definition : cli::VisibleCommands()) {
    std::string described;
    for (const OptionDefinition& option : definition->options) {
      // Joined by newlines and not blanks, since help texts contain blanks; the fixed text splits
      // at newlines with (@f).
      described += (described.empty() ? "" : "\n") + std::string("--") + option.name + ":" + option.help;
    }
    out += std::string("    ") + definition->name + " " + ShellQuoted(described) + "\n";
  }
  out += "  )\n  local -A option_choices=(\n";
  for (const CommandDefinition* definition : cli::VisibleCommands()) {
    for (const auto& [option, words] : OptionChoices(*definition)) {
      // The key is the command and the option with one blank between, exactly as the fixed text
      // looks it up from $command and $prev.
      out += "    " + ShellQuoted(std::string(definition->name) + " " + option) + " " + ShellQuoted(words) + "\n";
    }
  }
  out += "  )\n  local -A argument_choices=(\n";
  for (const CommandDefinition* definition : cli::VisibleCommands()) {
    const std::vector<std::string> words = FirstArgumentChoices(*definition);
    if (!words.empty()) out += std::string("    ") + definition->name + " " + ShellQuoted(Join(words)) + "\n";
  }
  out += "  )\n";
  // The ZSH delimiter is needed because the script itself contains a parenthesis followed by a
  // quote, which would end a plain raw string. With tavlek --prefix P CMD A typed and the cursor
  // on word 6, the loop covers words 2 to 5 and leaves position at 1; zsh arrays start at 1, so
  // names[position+1] is the second argument. The closing call is there because the first
  // completion autoloads the script, and that run has to complete as well as define the function.
  out += R"ZSH(
  local command="" position=0 ended="" prefix="" registry="" word prev=${words[CURRENT-1]}
  local -a given=()
  local -i i
  for ((i = 2; i < CURRENT; i++)); do
    word=${words[i]}
    if [[ -z $ended && $word == -- && -n $command ]]; then
      ended=1
    elif [[ -z $ended ]] && (( ${global_values[(Ie)$word]} )); then
      [[ $word == --prefix ]] && prefix=${words[i+1]}
      (( i++ ))
    elif [[ -z $ended ]] && (( ${global_flags[(Ie)$word]} )); then
      [[ $word == --registry || $word == --no-registry ]] && registry=$word
    elif [[ -z $command ]]; then
      command=$word
    elif [[ -z $ended ]] && (( ${${=command_values[$command]}[(Ie)$word]} )); then
      (( i++ ))
    elif [[ -z $ended && $word == --* ]]; then
      :
    else
      given+=("${(Q)word}")
      (( position++ ))
    fi
  done

  if [[ -z $ended ]]; then
    if (( ${global_folders[(Ie)$prev]} )); then _files -/; return; fi
    if (( ${global_files[(Ie)$prev]} )); then _files; return; fi
    if (( ${${=command_values[$command]}[(Ie)$prev]} )) && [[ -n ${option_choices[$command $prev]} ]]; then
      local -a choices=(${=option_choices[$command $prev]})
      compadd -a choices
      return
    fi
    if (( ${global_values[(Ie)$prev]} )) || (( ${${=command_values[$command]}[(Ie)$prev]} )); then
      _message value; return
    fi
    if [[ $PREFIX == -* ]]; then
      local -a options=("${global_options[@]}")
      [[ -n $command && -n ${command_options[$command]} ]] && options+=("${(@f)command_options[$command]}")
      _describe -t options option options
      return
    fi
  fi
  if [[ -z $command ]]; then
    _describe -t commands command commands
    return
  fi
  local -a names=(${=arguments[$command]})
  # Names from the program being completed, for the prefix and registry choice on the line.
  local -a ask=(${~words[1]}) found
  [[ -n $prefix ]] && ask+=(--prefix ${~${(Q)prefix}})
  [[ -n $registry ]] && ask+=($registry)
  case ${names[position+1]} in
    GROUP)
      found=(${(f)"$($ask __complete-groups 2>/dev/null)"})
      compadd -a found
      ;;
    ITEM|OLD-ITEM|NEW-ITEM)
      # The shortcuts of the group given before it.
      found=(${(f)"$($ask __complete-items -- ${given[${names[(i)GROUP]}]} 2>/dev/null)"})
      compadd -a found
      ;;
    ACTION)
      found=(${=argument_choices[$command]})
      compadd -a found
      ;;
    SCRIPT|LOG) _files ;;
    COMMAND) _describe -t commands command commands ;;
    *) _message ${names[position+1]:-argument} ;;
  esac
}

_tavlek "$@"
)ZSH";
  return out;
}

}  // namespace tavlek::docgen

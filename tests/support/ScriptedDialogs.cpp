#include "ScriptedDialogs.h"

#include <utility>

namespace gt::test {
namespace {

template <class T>
T takeFront(std::deque<T>& queue, T whenEmpty) {
  if (queue.empty()) return whenEmpty;
  T next = std::move(queue.front());
  queue.pop_front();
  return next;
}

}  // namespace

Answer ScriptedDialogs::messageBox(const std::string& text, Buttons buttons, Icon icon,
                                   const std::string& title) {
  boxes.push_back({text, buttons, icon, title});
  const Answer accepting = buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
  return takeFront(boxAnswers, unscriptedAnswer.value_or(accepting));
}

std::optional<std::string> ScriptedDialogs::inputBox(const std::string& prompt,
                                                     const std::string& title,
                                                     const std::string& defaultAnswer) {
  prompts.push_back({prompt, title, defaultAnswer});
  return takeFront(inputAnswers, std::optional<std::string>());
}

std::vector<std::string> ScriptedDialogs::openFiles(const std::string& title,
                                                    const std::string& filter) {
  fileRequests.push_back({title, filter});
  return takeFront(fileSelections, std::vector<std::string>());
}

std::string ScriptedDialogs::browseForFolder(const std::string& prompt,
                                             const std::string& initialFolder) {
  folderRequests.push_back({prompt, initialFolder});
  return takeFront(folderAnswers, std::string());
}

void ScriptedDialogs::openInShell(const std::string& pathOrAddress) {
  opened.push_back(pathOrAddress);
}

std::vector<std::string> ScriptedDialogs::boxTexts() const {
  std::vector<std::string> texts;
  for (const Box& box : boxes) texts.push_back(box.text);
  return texts;
}

std::vector<std::string> ScriptedDialogs::promptTexts() const {
  std::vector<std::string> texts;
  for (const Prompt& prompt : prompts) texts.push_back(prompt.prompt);
  return texts;
}

}  // namespace gt::test

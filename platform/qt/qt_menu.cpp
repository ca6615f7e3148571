// Menu bars from templates. Qt reads '&' mnemonics the same way the templates write them.
#include "platform/qt/qt_menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>

std::map<uint16_t, QAction*> BuildMenuBar(QMenuBar* bar, const MenuTemplate& menu,
                                          const std::function<void(uint16_t)>& onCommand) {
  std::map<uint16_t, QAction*> items;
  for (size_t p = 0; p < menu.PopupCount; ++p) {
    const MenuPopupTemplate& popup = menu.Popups[p];
    QMenu* qtMenu = bar->addMenu(QString::fromLatin1(popup.Text));
    for (size_t i = 0; i < popup.ItemCount; ++i) {
      const MenuItemTemplate& item = popup.Items[i];
      if (item.Text == nullptr) {
        qtMenu->addSeparator();
        continue;
      }
      QAction* action = qtMenu->addAction(QString::fromLatin1(item.Text));
      // No platform roles: "E&xit" and "&About" stay where the template puts them.
      action->setMenuRole(QAction::NoRole);
      action->setEnabled(!item.Grayed);
      const uint16_t id = item.Id;
      QObject::connect(action, &QAction::triggered, bar, [onCommand, id] { onCommand(id); });
      items[id] = action;
    }
  }
  return items;
}

#pragma once
// The translation dispatcher: one active interface language for the whole module (1 Portuguese,
// 2 Spanish, 3 English). Each window keeps a Translations table of its texts in the three
// languages; the table follows the dispatcher. An empty translation keeps the Portuguese text;
// other language numbers show Portuguese.

#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

namespace ui {

enum Language { Portuguese = 1, Spanish = 2, English = 3 };

class LanguageDispatcher : public QObject {
    Q_OBJECT
public:
    static LanguageDispatcher& Instance();
    int ActiveLanguage() const { return language_; }
    void SetActiveLanguage(int language);

signals:
    void LanguageChanged(int language);

private:
    int language_ = Portuguese;
};

int ActiveLanguage();
void SetActiveLanguage(int language);
// Qt's own texts (the file dialog's, the standard buttons') in the active language, from Qt's
// translation files; setting the language installs them, and so does the first dialog shown.
void InstallQtTranslations();
// Takes them off the application again (a module that unloads).
void RemoveQtTranslations();

// Picks the text of the active language (or of `language`) from the three.
QString Pick(const QString& pt, const QString& es, const QString& en, int language = ActiveLanguage());

// The texts of one window. Properties are set when registered and whenever the language changes,
// so a descendant that gives a control another caption registers it again with Set (which
// replaces the base's entry) or drops it with Remove.
class Translations : public QObject {
    Q_OBJECT
public:
    explicit Translations(QObject* owner);

    // Any property of type QString: "text" (buttons, labels, actions), "toolTip", "windowTitle",
    // "title" (group boxes).
    void Set(QObject* target, const char* property, const QString& pt, const QString& es, const QString& en);
    void Remove(QObject* target, const char* property);
    // Convenience for the usual ones.
    void Caption(QObject* target, const QString& pt, const QString& es, const QString& en);
    void Hint(QObject* target, const QString& pt, const QString& es, const QString& en);

    // Named strings (messages, questions): IDS_0 and the like.
    void SetString(const QString& key, const QString& pt, const QString& es, const QString& en);
    QString String(const QString& key) const;

    void Apply();

private:
    struct Entry {
        QPointer<QObject> target;
        QByteArray property;
        QString pt, es, en;
    };
    struct Str {
        QString key, pt, es, en;
    };
    void apply(const Entry& e) const;
    std::vector<Entry> entries_;
    std::vector<Str> strings_;
};

}  // namespace ui

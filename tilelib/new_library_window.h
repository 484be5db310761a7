// The "Create New Image Lib" window: a name, a folder and the real size of one tile with the
// resolution of its photos; OK makes the folder an empty library in edittilelib and hands it to the
// library editor. The sizes live in this window until a library is made: the library loaded in
// edittilelib keeps its header whatever is typed here or cancelled.
#pragma once

#include "app/app_context.h"
#include "tilelib/library_creation.h"

#include <QWidget>

class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class NewLibraryWindow : public QWidget {
    Q_OBJECT
public:
    inline static const QString kCaption = QStringLiteral("Create New Image Lib");
    inline static const QString kNoNameMessage = QStringLiteral("Please give your image lib a NAME!");
    inline static const QString kNoFolderMessage = QStringLiteral("Please select a folder to store your image lib!");
    inline static const QString kNotEmptyMessage = QStringLiteral("The folder is not empty, Please select an empty folder");
    inline static const QString kCreateFolderQuestion = QStringLiteral("The folder does not exists, create?");

    // A fixed tool window kept in front of `parent`.
    NewLibraryWindow(AppContext& ctx, QWidget* parent);

    // Shows the window centred on its parent.
    void showCentred();
    // The name "Cap Lib" and a proposed folder, as a new library starts.
    void prepareNewLibrary();
    // Efolder := the user's library folder joined with the name and the date and time.
    void SuggestLibFolder();
    // Reads the size controls into the window's own size and shows "Sample Image Size :w x h".
    void UpdateLibSize();
    // The size as the controls set it, and the header fields it gives (widthPx, heightPx).
    const LibrarySize& librarySize() const { return size_; }
    const TtileLibCfg& sizeHeader() const { return sizeHeader_; }

    // OK: checks the name and folder (the three messages), creates the library in edittilelib,
    // announces it (libraryCreated: the editor shows it, the library lists are refilled) and hides. Throws CorvaneError naming a
    // folder that cannot be created or written.
    void createLibrary();

    QLabel* Label1;
    QLineEdit* eimglibname;
    QLabel* Label2;
    QLineEdit* Efolder;
    QPushButton* btSelectfolder;
    QGroupBox* GroupBox1;
    QLabel* Label3;
    QLabel* Label4;
    QDoubleSpinBox* SpinBox_cw;
    QDoubleSpinBox* SpinBox_ch;
    QRadioButton* RadioButton_mm;
    QRadioButton* RadioButton_inch;
    QLabel* Label5;
    QDoubleSpinBox* SpinBox_dpi;
    QLabel* LabelImgSize;
    QLabel* Image1;  // hidden: the placeholder preview a new library starts with
    QPushButton* Button3;
    QPushButton* Button2;

signals:
    // A library was created in edittilelib and its folder.
    void libraryCreated();

private:
    void selectFolder();
    // Creates `folder` as a library; false when the user declined to create a missing folder.
    bool CreateNewLibrary(const QString& folder);

    AppContext& ctx_;
    LibrarySize size_;
    TtileLibCfg sizeHeader_{};
};

// The framework's command ids. The numbers are the classic ones, so that a command keeps one
// identity in menus, toolbar, accelerators and handler tables.
#pragma once

enum CommandId : int {
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_CLOSE = 57602,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_DIRECT = 57608,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_FILE_MRU_FILE1 = 57616,
    ID_FILE_MRU_FILE2 = 57617,
    ID_FILE_MRU_FILE3 = 57618,
    ID_FILE_MRU_FILE4 = 57619,
    ID_EDIT_COPY = 57634,
    ID_WINDOW_NEW = 57648,
    ID_WINDOW_ARRANGE = 57649,
    ID_WINDOW_CASCADE = 57650,
    ID_WINDOW_TILE_HORZ = 57651,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_VIEW_TOOLBAR = 59392,
    // The program's own commands.
    ID_VIEW_RECORD_SHEET = 32790,
    ID_VIEW_REOPEN_WINDOWS = 32791,
    ID_VIEW_VARIANT_TABLE = 32792,
    ID_FILE_PRINT_ALL = 32870,
    ID_FILE_EXPORT_PDF = 32871,
    ID_EDIT_COPY_AS_MARKDOWN = 32872,
    ID_EDIT_COPY_AS_BBCODE = 32873,
    ID_FILE_EXPORT_CSV = 32874,
};

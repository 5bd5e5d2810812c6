// The subset of the Win32 API (USER32, KERNEL32) that the show calls, declared
// for Linux and implemented on SDL2 in this folder. Names, values and signatures
// are those of the Windows platform; wide strings are wchar_t.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- Basic types ----------------------------------------------------------
typedef int BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
// int32_t rather than long, which has 64 bits on 64-bit Linux; structures and return values would
// grow with it.
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef unsigned int UINT;
typedef int INT;
typedef float FLOAT;
typedef int16_t SHORT;
// wchar_t has 32 bits on Linux against 16 on Windows, so structures with WCHAR arrays are larger
// here and cannot be exchanged as raw bytes with Windows.
typedef wchar_t WCHAR;
typedef char CHAR;
typedef const wchar_t* LPCWSTR;
typedef wchar_t* LPWSTR;
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef void* LPVOID;
typedef intptr_t LONG_PTR;
typedef uintptr_t UINT_PTR;
// WPARAM, LPARAM and LRESULT are as wide as a pointer, so a message can carry one. WPARAM is
// unsigned, the other two signed.
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef uint8_t UINT8;
typedef uint64_t UINT64;
typedef int64_t LONGLONG;
typedef size_t SIZE_T;

#ifndef TRUE
// BOOL is a plain int, so test a result against zero and not against TRUE.
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#define WINAPI
#define CALLBACK

// Both members share the same eight bytes. On a little-endian machine a QuadPart of 0x100000002
// reads as HighPart 1 and LowPart 2.
union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
};

// Handles are opaque pointers, as on Windows.
struct HWND__;
// Each handle points to its own struct that is only declared here, so the compiler refuses an HWND
// where an HICON is expected.
typedef HWND__* HWND;
struct HINSTANCE__;
typedef HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
struct HICON__;
typedef HICON__* HICON;
// The same type as HICON, so the compiler does not tell a cursor from an icon.
typedef HICON HCURSOR;
struct HBRUSH__;
typedef HBRUSH__* HBRUSH;
struct HMENU__;
typedef HMENU__* HMENU;

// CALLBACK expands to nothing here, so an ordinary function with this signature fits.
typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);

struct POINT {
    LONG x;
    LONG y;
};

// ---- Window class ---------------------------------------------------------
struct WNDCLASSEXW {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
    HICON hIconSm;
};

#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define COLOR_WINDOWFRAME 6

// Resource identifiers passed where a name is expected (MAKEINTRESOURCE).
#define MAKEINTRESOURCEW(i) (reinterpret_cast<LPCWSTR>(static_cast<UINT_PTR>(static_cast<WORD>(i))))
// A number in a pointer's place, which must not be read as a string. The icon and the cursor share
// 32512; the load call used tells them apart.
#define IDI_APPLICATION MAKEINTRESOURCEW(32512)
#define IDC_ARROW MAKEINTRESOURCEW(32512)

// ---- Display mode ---------------------------------------------------------
#define CCHDEVICENAME 32
#define CCHFORMNAME 32

struct DEVMODEW {
    WCHAR dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    // DM_ bits that say which fields are filled in. ChangeDisplaySettingsW answers
    // DISP_CHANGE_BADMODE unless both the width and the height bit are set.
    DWORD dmFields;
    // The two views overlay each other, 16 bytes each: eight SHORTs, or a POINT and two DWORDs.
    // Writing one overwrites the other.
    union {
        struct {
            SHORT dmOrientation;
            SHORT dmPaperSize;
            SHORT dmPaperLength;
            SHORT dmPaperWidth;
            SHORT dmScale;
            SHORT dmCopies;
            SHORT dmDefaultSource;
            SHORT dmPrintQuality;
        } printer;
        struct {
            POINT dmPosition;
            DWORD dmDisplayOrientation;
            DWORD dmDisplayFixedOutput;
        } display;
    } u1;
    SHORT dmColor;
    SHORT dmDuplex;
    SHORT dmYResolution;
    SHORT dmTTOption;
    SHORT dmCollate;
    WCHAR dmFormName[CCHFORMNAME];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    // A width or height of 0 is refused even when its bit in dmFields is set.
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    union {
        DWORD dmDisplayFlags;
        DWORD dmNup;
    } u2;
    DWORD dmDisplayFrequency;
    DWORD dmICMMethod;
    DWORD dmICMIntent;
    DWORD dmMediaType;
    DWORD dmDitherType;
    DWORD dmReserved1;
    DWORD dmReserved2;
    DWORD dmPanningWidth;
    DWORD dmPanningHeight;
};

#define DM_BITSPERPEL 0x00040000L
// Combined with DM_PELSHEIGHT this is 0x00180000. A test for both has to compare with the whole
// mask, since a non-zero result may mean only one of them.
#define DM_PELSWIDTH 0x00080000L
#define DM_PELSHEIGHT 0x00100000L
#define CDS_FULLSCREEN 0x00000004
#define DISP_CHANGE_SUCCESSFUL 0
#define DISP_CHANGE_FAILED (-1)
#define DISP_CHANGE_BADMODE (-2)

// ---- Windows --------------------------------------------------------------
#define WS_POPUP 0x80000000L
#define WS_VISIBLE 0x10000000L
#define WS_EX_APPWINDOW 0x00040000L
// The cast gives the lowest int, -2147483648, to fit the int position and size parameters of
// CreateWindowExW.
#define CW_USEDEFAULT (static_cast<int>(0x80000000))

// The SW_ values are plain numbers, not bits to combine.
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOW 5
#define SW_SHOWDEFAULT 10

// ---- Messages -------------------------------------------------------------
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105

#define PM_NOREMOVE 0x0000
// PM_NOREMOVE leaves the message in the queue, so a loop that peeks only with it meets the same
// message again.
#define PM_REMOVE 0x0001

// Virtual-key codes.
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
// The other keypad digits follow in order: VK_NUMPAD0 + 5 is 0x65, the 5 key.
#define VK_NUMPAD0 0x60
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
// F1 to F12 are consecutive, so F5 is VK_F1 + 4, or 0x74.
#define VK_F1 0x70
#define VK_F12 0x7B
// '0'..'9' and 'A'..'Z' are their own virtual-key codes.

// ---- Message boxes --------------------------------------------------------
#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
// The button sets are numbers in the lowest four bits, not flags: 3 is a set of its own and not
// MB_OKCANCEL with something added. Mask with MB_TYPEMASK, then compare.
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_ICONERROR 0x00000010L
#define MB_ICONQUESTION 0x00000020L
// Shares its bits with MB_ICONERROR and MB_ICONQUESTION, so testing a single bit would take a
// warning for an error. Mask with MB_ICONMASK and compare, as AskWithBox does.
#define MB_ICONWARNING 0x00000030L
#define MB_ICONINFORMATION 0x00000040L
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
// The three masks split a request into its parts: MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 is
// 0x134, which gives 4, 0x30 and 0x100.
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONMASK 0x000000F0L
#define MB_DEFMASK 0x00000F00L

// All the button IDs are positive, which lets AskWithBox use -1 for a box closed without a button.
#define IDOK 1
#define IDCANCEL 2
#define IDYES 6
#define IDNO 7

// ---- Calls ----------------------------------------------------------------
WORD RegisterClassExW(const WNDCLASSEXW* windowClass);
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
// The real display mode stays as it is: a valid mode only records that popups are to cover the
// display, and null takes that back. Call it before CreateWindowExW, which reads the record when
// it makes a popup.
LONG ChangeDisplaySettingsW(DEVMODEW* mode, DWORD flags);
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
BOOL ShowWindow(HWND window, int showCommand);
BOOL UpdateWindow(HWND window);
// Returns at once when no message waits, so a loop can draw between messages. A message taken goes
// to TranslateMessage, then to DispatchMessageW.
BOOL PeekMessageW(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL DestroyWindow(HWND window);
void PostQuitMessage(int exitCode);
// Returns the ID of the chosen button, such as IDYES, not a BOOL.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
// A count means something only against the frequency: a difference of 500 at 1000 counts a second
// is half a second.
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);

// The show's entry point, called by main().
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);

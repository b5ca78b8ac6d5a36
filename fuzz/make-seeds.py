#!/usr/bin/env python3
"""Writes the small seed corpus of every fuzz target into fuzz/corpus/<target>/.
Everything is made here, except the Ogg Vorbis seed: the engine's own beep."""
import os
import struct
import zlib

here = os.path.dirname(os.path.abspath(__file__))


def put(target, name, data):
    folder = os.path.join(here, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data.encode() if isinstance(data, str) else data)


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def png_header(width, height, depth=8, colour_type=6, interlace=0):
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0,
                                                               interlace))


def png(width, height, rgba_rows, depth=8, colour_type=6, before_data=b""):
    raw = b"".join(b"\0" + row for row in rgba_rows)
    return (png_header(width, height, depth, colour_type) + before_data + chunk(b"IDAT", zlib.compress(raw)) +
            chunk(b"IEND", b""))


def png_interlaced_grey(side):
    """8-bit grey, Adam7: each pass's rows of the pixels it holds, each row unfiltered."""
    passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
    raw = b""
    for x0, y0, dx, dy in passes:
        if x0 >= side:
            continue
        for y in range(y0, side, dy):
            raw += b"\0" + bytes((x * 31 + y * 7) & 0xFF for x in range(x0, side, dx))
    return png_header(side, side, interlace=1, colour_type=0) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def in_one_byte_chunks(png_bytes):
    """The same file with its image data in chunks of one byte each."""
    out, data, at = b"", b"", 8
    while at < len(png_bytes):
        length, kind = struct.unpack(">I4s", png_bytes[at:at + 8])
        if kind == b"IDAT":
            data += png_bytes[at + 8:at + 8 + length]
        elif kind == b"IEND":
            out += b"".join(chunk(b"IDAT", bytes([byte])) for byte in data)
        if kind != b"IDAT":
            out += png_bytes[at:at + 12 + length]
        at += 12 + length
    return png_bytes[:8] + out


def png_claiming_past_its_end():
    """8192 x 8192 in 61 bytes: one IDAT chunk claims 64 MiB and holds an empty zlib stream."""
    return png_header(8192, 8192) + struct.pack(">I", 64 << 20) + b"IDAT" + zlib.compress(b"") + chunk(b"IEND", b"")


def font(full_name="Seed Sans".encode("utf-16-be")):
    """A TrueType font of three glyphs: .notdef (a box), "A" (a triangle) and the space; its full
    name is given in UTF-16BE."""
    def glyph(contours):
        points = [p for c in contours for p in c]
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        out = struct.pack(">hhhhh", len(contours), min(xs), min(ys), max(xs), max(ys))
        end = -1
        for c in contours:
            end += len(c)
            out += struct.pack(">H", end)
        out += struct.pack(">H", 0) + bytes([1] * len(points))  # no instructions; on-curve, long deltas
        px = py = 0
        for x, _ in points:
            out += struct.pack(">h", x - px)
            px = x
        for _, y in points:
            out += struct.pack(">h", y - py)
            py = y
        return out + b"\0" * (-len(out) % 4)
    glyphs = [glyph([[(50, 0), (50, 700), (450, 700), (450, 0)]]), glyph([[(0, 0), (250, 700), (500, 0)]]), b""]
    loca, offset = [], 0
    for g in glyphs:
        loca.append(offset // 2)
        offset += len(g)
    loca.append(offset // 2)
    name = full_name
    segments = [(0x20, 2), (0x41, 1), (0xFFFF, 1)]
    seg2 = len(segments) * 2
    cmap4 = struct.pack(">HHHHHHH", 4, 16 + len(segments) * 8, 0, seg2, 4, 1, seg2 - 4)
    cmap4 += b"".join(struct.pack(">H", c) for c, _ in segments) + b"\0\0"
    cmap4 += b"".join(struct.pack(">H", c) for c, _ in segments)
    cmap4 += b"".join(struct.pack(">H", (g - c) % 65536) for c, g in segments)
    cmap4 += b"\0\0" * len(segments)
    tables = {
        b"cmap": struct.pack(">HHHHI", 0, 1, 3, 1, 12) + cmap4,
        b"glyf": b"".join(glyphs),
        b"head": struct.pack(">IIIIHHqqhhhhHHhhh", 0x10000, 0x10000, 0, 0x5F0F3CF5, 0x000B, 1000, 0, 0,
                             0, 0, 500, 700, 0, 8, 2, 0, 0),
        b"hhea": struct.pack(">IhhhHhhhhhhhhhhhH", 0x10000, 800, -200, 0, 600, 0, 0, 500, 1, 0, 0, 0, 0, 0, 0, 0,
                             len(glyphs)),
        b"hmtx": struct.pack(">HhHhHh", 500, 50, 500, 0, 250, 0),
        b"loca": b"".join(struct.pack(">H", o) for o in loca),
        b"maxp": struct.pack(">IHHHHHHHHHHHHHH", 0x10000, len(glyphs), 4, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0),
        b"name": struct.pack(">HHHHHHHHH", 0, 1, 18, 3, 1, 0x409, 4, len(name), 0) + name,
    }
    header = struct.pack(">IHHHH", 0x10000, len(tables), 128, 3, len(tables) * 16 - 128)
    directory, body = b"", b""
    offset = 12 + 16 * len(tables)
    for tag, data in tables.items():
        padded = data + b"\0" * (-len(data) % 4)
        checksum = sum(struct.unpack(">%dI" % (len(padded) // 4), padded)) % 2**32
        directory += tag + struct.pack(">III", checksum, offset + len(body), len(data))
        body += padded
    return header + directory + body


put("save_decoder", "settings", "oy6:volumed0.5y4:mutefg")
put("save_decoder", "nested", "oy6:volumei1y4:mutety5:scoresoy4:besti1200y4:lastd-3.5gy4:nameR2y3:keynkpmg")
# Written "d6" with 15 digits, read back as the integer 6: the text settles from the second write.
put("save_decoder", "rounded-to-integer", "oy6:volumed5.999999999999999g")
put("save_decoder", "window-settings", "oy6:volumed0.5y4:mutefy14:windowSettingsatttttttttthg")
put("store_names", "plain", b"\0slot")
put("store_names", "folders", b"\1saves/ozmira\0corvexa/settings")
# What is in the way (nothing; a file at the second part), then OZMIRA_STORAGE_DIR, relative.
put("storage_folder", "relative", b"\0saves/ozmira")
put("storage_folder", "a-file-in-the-way", b"\2saves/ozmira/slots")
put("storage_folder", "a-long-part", b"\0saves/" + b"p" * 256)
# Flags (no temporary left, not blocked), the file, then two changes: "volume" set to the float
# 0.25, "windowSettings" to an array of three Booleans.
put("store_flush", "volume-and-settings", b"\0\0oy6:volumezy4:mutefg\0\2volume\0\1\3" + struct.pack("<d", 0.25) +
    b"windowSettings\0\1\7\3\1\1\1\0\1\1")
# A file beside the save at start: a killed flush's temporary, then a flush with no room to write;
# and a look-alike of one (capital hex digits), which stays.
put("store_flush", "killed-flush-then-full-disk", b"\1\1" + b"0123456789abcdef\0" + b"oy6:volumezy4:mutefg\0" +
    b"\1volume\0\1\3" + struct.pack("<d", 0.5))
put("store_flush", "look-alike-beside", b"\1\0" + b"0123456789ABCDEF\0" + b"oy6:volumezg\0" +
    b"\1volume\0\1\3" + struct.pack("<d", 0.5))
# A record the file holds already, flushed with no room to write: nothing is written, and it succeeds.
put("store_flush", "already-saved-on-a-full-disk", b"\0\1oy6:volumezy4:mutefg\0\0")
# The record read, and the file changed behind the store before the flush: rewritten in place (on a
# full disk too, which then fails), truncated, and replaced twice with its inode given back.
put("store_flush", "rewritten-in-place", b"\0\0oy6:volumezy4:mutefg\0\0\1oy6:volumei1g\0")
put("store_flush", "rewritten-in-place-on-a-full-disk", b"\0\1oy6:volumezy4:mutefg\0\0\1oy6:volumei1g\0")
put("store_flush", "truncated", b"\0\0oy6:volumezy4:mutefg\0\0\2\0")
put("store_flush", "replaced-twice-inode-given-back", b"\0\0oy6:volumezy4:mutefg\0\0\6oy4:mutetg\0")
put("png", "two-by-two", png(2, 2, [b"\xff\0\0\xff\0\xff\0\x80", b"\0\0\xff\xff\xff\xff\xff\0"]))
put("png", "claims-past-its-end", png_claiming_past_its_end())
put("png", "a-chunk-before-the-header", png_claiming_past_its_end()[:8] + chunk(b"bIHD", bytes(13)) +
    png_claiming_past_its_end()[8:])
put("png", "interlaced-grey", png_interlaced_grey(13))
put("png", "sixteen-bit", png(2, 1, [struct.pack(">8H", 65535, 0, 0, 65535, 0, 0, 65535, 32768)], depth=16))
put("png", "one-bit-palette", png(16, 2, [b"\xaa\x0f", b"\xff\x00"], depth=1, colour_type=3,
                                  before_data=chunk(b"PLTE", b"\xff\0\0\0\0\xff")))
put("png", "one-byte-chunks", in_one_byte_chunks(png(2, 2, [b"\xff\0\0\xff\0\xff\0\x80", b"\0\0\xff\xff\xff\xff\xff\0"])))
put("manifest", "default", '{"name": "default", "assets": [{"id": "ozmi", "path": "assets/images/ozmi.png", '
    '"type": "IMAGE", "preload": true}, {"id": "Font", "className": "game.Font", "type": "FONT"}]}')
put("window_arguments", "arguments", "--window-width=800\n--window-title=Ozmira\n--window-vsync=true\n"
    "--window-frameRate=30\n--window-fullscreen\n--other")
put("window_arguments", "others", "--help\n-h\nhello\n--fullscreen\n\n--window-width=800")
# display_environment: for each of DISPLAY, WAYLAND_DISPLAY, WAYLAND_SOCKET, XDG_RUNTIME_DIR and
# SDL_VIDEODRIVER, then of WAYLAND_DEBUG, SDL_EVENT_LOGGING, SDL_AUDIO_ALSA_DEBUG, PULSE_LOG and
# XKB_LOG_LEVEL, a byte (odd: set) and its text to a NUL; then what a display answered.
put("display_environment", "session-service", "\1:0\0\0\0\0\0\1/run/user/1000\0\0\0" + "\0\0" * 5)
put("display_environment", "refused", "\1:77\0\1wl-x\0\0\0\1run\0\1x11,wayland\0" + "\0\0" * 5 +
    "Authorization required, but no authorization protocol specified\n\n")
put("display_environment", "wayland-debug", "\0\0\1wayland-1\0\0\0\1/run/user/1000\0\0\0"
    "\1client\0\1\0\0\0\1" "0\0\0\0")
put("window_arguments", "mistyped", "--window-widht=1280\n--window-Height=720\n--window-z=1\n--window-context=1")
# error_box: the message to a NUL, the window's width and height past the box's smallest (two
# bytes each), the looks of its OK and close buttons (a byte each), whether the message is carried
# in one as an asset's id and path are (a byte's low bit), then what libdecor wrote at the start.
put("error_box", "missing-file", b"Cannot load the asset \"assets/images/block.png\" (/home/player/ozmira/assets/"
    b"images/block.png): file not found\0\xdc\0\0\0\1\0\0"
    b"Couldn't open plugin directory: No such file or directory\n"
    b"No plugins found, falling back on no decorations\n")
put("error_box", "kiosk-full-screen", b"two\nlines \xff\xfe bad bytes\0\xd0\x02\x42\x01\2\1")
put("error_box", "named-in-greek-and-chinese", "Cannot load the asset \"assets/images/block.png\" (/home/Παιχνίδι/"
    "游戏/assets/images/block.png): file not found".encode() + b"\0\0\0\0\0\0\2")
put("error_box", "no-break-between-quotes", b'Cannot load the asset "assets/images/block.\x89png"\xe0\xd7\xd0\x97\x90\x92\x9a\xc9\xce\xa0s/block.png"\xe0\xd7\xd0\x97\x90\x92\x9a\xc9\xce\xa0\xce\xb1\xce\xb9\xcf\x87\xce\xbd\xce\xaf\xce\xb4\xce\xb9/\xe6\xb8\xb8\xe6\x88\x8f\xce\xb1\xce\xb9\xcf\x87\xce\xbd\xce\xaf\xce\xb4\xce\xb9/\xe6\xb8\xb8\xe6\x88\x8f/assets/i\x8d\x9eges/block.png): fi\xece not found\x00\x00\x00\x00\x00\x00\x02')
put("error_box", "named-in-hebrew-and-arabic", "Cannot load the asset \"assets/images/block.png\" (/home/שלום/"
    "ألعاب/assets/images/block.png): file not found\n\n\n\n".encode() + b"\0\0\0\0\0\1\0")
put("error_box", "half-a-pair-in-a-folder", b"Cannot load the asset (/home/\xed\xa0\xbd/assets/images/block.png): "
    b"file not found\0\0\0\0\0\0\0")
# As the asset library builds it, between the marks of what it carries: a folder that turns the
# rest around, an id of a thousand openings, a run of flags past the cut.
carried = lambda text: "\ufdd0" + text + "\ufdd1"
put("error_box", "a-folder-turned-around", ("Cannot load the asset \"" + carried("block") + "\" (" +
    carried("/home/\u202egnp.kcolb/\u2066x\u202by\u2069") + "): file not found").encode() + b"\0\0\0\0\0\0\0")
put("error_box", "a-thousand-openings", ("Cannot load the asset \"" + carried("\u202b\u2067" * 500) + "\" (" +
    carried("/home/x") + "): file not found").encode() + b"\0\0\0\0\0\0\0")
put("error_box", "an-id-carried", "\u202egnp.kcolb\u2066x\u202by\u2069\u202a".encode() + b"\0\0\0\0\0\0\0\1")
put("error_box", "flags-past-the-cut", ("Cannot load the asset \"" + carried("\U0001f1eb\U0001f1f7" * 1100) +
    "\": it is not in the manifest").encode() + b"\0\0\0\0\0\0\0")
put("error_box", "long-without-breaks", b"Cannot open /home/" + "游戏é".encode() * 1200 + b": file not found\0\0\0\0\0\0\0")
put("gl_renderer", "llvmpipe", "llvmpipe (LLVM 15.0.6, 256 bits)")
put("gl_renderer", "softpipe", "softpipe")
put("gl_renderer", "intel", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)")
with open(os.path.join(here, "..", "resources", "corvexa", "sounds", "beep.ogg"), "rb") as beep:
    beep_bytes = beep.read()
    put("vorbis", "beep.ogg", beep_bytes)
    put("vorbis_stream", "beep-from-a-third.ogg", b"\x55\x55" + beep_bytes)
put("font", "seed-sans.ttf", font())
put("font", "half-a-pair-in-its-name.ttf", font("Seed \ud83d".encode("utf-16-be", "surrogatepass")))
put("text_field", "wrapped", b"\1\1\0\0\x08\0\x08" + b"\x18\0\0\0\0\2\0\0" + b"\1\0\0\0\3\0\0\0\x20\0\0\0\0" +
    b"Hello world, a wrapped line\nand A second")
put("text_field", "autosize", b"\0\0\1\0\0\0\0\1\x10\3\0\0\0\1\1\1\xff\xff\xff\xff\xff\xff\xff\xff\x08\0\0\0\0AAA  A")
put("text_field", "half-pairs", b"\0\0\1\0\0\0\0\1\x10\3\0\0\0\1\1\1\x02\0\0\0\x03\0\0\0\x08\0\0\0\0" +
    b"a\xed\xa0\xbd\xed\xb8\x80\xed\xb8\x80b\xf0\x9f\x98\x80")
put("gamepad", "pad-moved", b"\x80\1\1" + struct.pack("<d", 0.15) + b"Xbox 360 Controller\0" +
    b"\3\0" + struct.pack("<d", 0.9) + b"\6" + struct.pack("<d", 1.0) + b"\4" + struct.pack("<d", float("nan")))

"""The contact sheet: every part on a checkerboard, then whole faces stacked in the
game's layer order (bg, silhouette, facial, nose, mouth, eyes_closed, eyes, brows,
hair, accessories, frame), and the closed-eye variant of each face."""

from PIL import Image, ImageDraw

from draw import H, W

THUMB = (128, 160)
COLS = 12


def checker(size, step=8):
    img = Image.new("RGBA", size, (200, 200, 200, 255))
    d = ImageDraw.Draw(img)
    for y in range(0, size[1], step):
        for x in range(0, size[0], step):
            if (x // step + y // step) % 2:
                d.rectangle([x, y, x + step - 1, y + step - 1], fill=(150, 150, 150, 255))
    return img


FACES = [
    # (bg, silhouette, facial, nose, mouth, eyes, brows, hair, accessories, frame)
    ("bg--good--1", "silhouette--male--caucasian--1", "facial--male--moustache--brown--2", "nose--1", "mouth--happy--2",
     "eyes--happy--blue--4", "brows--happy--1", "hair--male--good--blonde--9", [], "frame--good--1"),
    ("bg--neutral--1", "silhouette--female--black--2", "facial--female--mole--8", "nose--2", "mouth--neutral--4",
     "eyes--neutral--darkbrown--1", "brows--neutral--2", "hair--female--darkbrown--1", ["accessory--glasses--neutral--1"],
     "frame--neutral--1"),
    ("bg--evil--1", "silhouette--male--asian--2", "facial--male--goatee--darkbrown--3", "nose--3", "mouth--angry--1",
     "eyes--angry--brown--2", "brows--angry--3", "hair--male--evil--darkbrown--7", ["accessory--hat--angry--1"],
     "frame--evil--1"),
    ("bg--neutral--2", "silhouette--female--hispanic--1", "facial--plain--cheeks--10", "nose--5", "mouth--happy--3",
     "eyes--happy--green--5", "brows--happy--4", "hair--female--red--4",
     [], "frame--neutral--2"),
    ("bg--evil--3", "silhouette--male--black--1", "facial--male--beard--darkbrown--1", "nose--4", "mouth--angry--2",
     "eyes--angry--hazel--3", "brows--angry--1", "hair--male--evil--white--8", ["accessory--cigar--angry--2"],
     "frame--evil--2"),
    ("bg--good--3", "silhouette--female--caucasian--2", "facial--female--blush--7", "nose--1", "mouth--neutral--2",
     "eyes--neutral--grey--6", "brows--neutral--1", "hair--female--good--blonde--9", ["accessory--medal--neutral--1"],
     "frame--good--2"),
]


def compose(images, face, closed=False):
    bg, sil, fac, nose, mouth, eyes, brows, hair, acc, frame = face
    layers = [bg, sil, fac, nose, mouth]
    layers.append(eyes.replace("eyes--", "eyes_closed--") if closed else eyes)
    layers += [brows, hair] + list(acc) + [frame]
    out = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    for name in layers:
        out = Image.alpha_composite(out, images[name])
    return out


def write_sheet(images, path):
    names = list(images)
    rows = (len(names) + COLS - 1) // COLS
    label_h = 14
    face_h = H + 20
    sheet = Image.new("RGBA", (COLS * THUMB[0], rows * (THUMB[1] + label_h) + 2 * face_h), (60, 60, 66, 255))
    d = ImageDraw.Draw(sheet)
    for i, name in enumerate(names):
        x, y = (i % COLS) * THUMB[0], (i // COLS) * (THUMB[1] + label_h)
        tile = checker(THUMB)
        tile = Image.alpha_composite(tile, images[name].resize(THUMB, Image.LANCZOS))
        sheet.paste(tile, (x, y))
        d.text((x + 2, y + THUMB[1] + 1), name[:24], fill=(230, 230, 230, 255))
    top = rows * (THUMB[1] + label_h)
    for j, face in enumerate(FACES):
        for k, closed in enumerate((False, True)):
            sheet.paste(compose(images, face, closed), (j * W, top + k * face_h + 10))
    sheet.convert("RGB").save(path)

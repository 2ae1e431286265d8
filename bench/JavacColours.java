// The colouring javac gives a body of Java sources, as the reference that
// bench_javac_agreement holds Kelda's tokenizer against.
//
//   java --add-exports ... JavacColours SOURCES.zip|FOLDER|FILE.java
//
// Each source is scanned with javac's own scanner (token kinds) and parsed
// with javac's parser (the words that are keywords only in some places, and
// the extent of annotations). For each UTF-8 source the program writes one
// record to standard output:
//   int32 name length, name bytes (UTF-8), int32 byte count, the bytes,
//   then one class byte per source byte
// with the numbers big-endian and the classes those of kelda::TokenKind:
//   0 blank, 1 identifier, 2 keyword, 3 annotation, 4 comment, 5 string,
//   6 number, 7 symbol, 8 invalid.
// Sources that are not valid UTF-8 are left out and counted on stderr.

import com.sun.tools.javac.file.JavacFileManager;
import com.sun.tools.javac.parser.JavacParser;
import com.sun.tools.javac.parser.ParserFactory;
import com.sun.tools.javac.parser.Scanner;
import com.sun.tools.javac.parser.ScannerFactory;
import com.sun.tools.javac.parser.Tokens.Token;
import com.sun.tools.javac.parser.Tokens.TokenKind;
import com.sun.tools.javac.tree.EndPosTable;
import com.sun.tools.javac.tree.JCTree;
import com.sun.tools.javac.tree.JCTree.*;
import com.sun.tools.javac.tree.TreeInfo;
import com.sun.tools.javac.tree.TreeScanner;
import com.sun.tools.javac.util.Context;
import com.sun.tools.javac.util.Log;
import com.sun.tools.javac.code.Flags;

import com.sun.source.tree.ModuleTree;
import com.sun.source.tree.Tree;

import javax.tools.JavaFileObject;
import javax.tools.SimpleJavaFileObject;

import java.io.BufferedOutputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.io.PrintWriter;
import java.io.Writer;
import java.net.URI;
import java.nio.ByteBuffer;
import java.nio.CharBuffer;
import java.nio.charset.CharacterCodingException;
import java.nio.charset.CodingErrorAction;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Enumeration;
import java.util.List;
import java.util.stream.Stream;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;

public final class JavacColours {
    static final byte BLANK = 0, IDENT = 1, KEYWORD = 2, ANNOTATION = 3, COMMENT = 4,
            STRING = 5, NUMBER = 6, SYMBOL = 7, INVALID = 8;

    private final Context context = new Context();
    private final ScannerFactory scanners;
    private final ParserFactory parsers;
    private final Log log;
    private final DataOutputStream out;
    int written, notUtf8, parseErrors;

    JavacColours(DataOutputStream out) {
        this.out = out;
        JavacFileManager.preRegister(context);
        log = Log.instance(context);
        log.setWriters(new PrintWriter(Writer.nullWriter()));
        scanners = ScannerFactory.instance(context);
        parsers = ParserFactory.instance(context);
    }

    public static void main(String[] args) throws IOException {
        if (args.length != 1) {
            System.err.println("usage: JavacColours SOURCES.zip|FOLDER|FILE.java");
            System.exit(2);
        }
        DataOutputStream out = new DataOutputStream(new BufferedOutputStream(System.out, 1 << 20));
        JavacColours colours = new JavacColours(out);
        Path path = Path.of(args[0]);
        if (Files.isDirectory(path)) {
            try (Stream<Path> files = Files.walk(path)) {
                for (Path p : (Iterable<Path>) files.filter(f -> f.toString().endsWith(".java")).sorted()::iterator)
                    colours.source(p.toString(), Files.readAllBytes(p));
            }
        } else if (args[0].endsWith(".java")) {
            colours.source(args[0], Files.readAllBytes(path));
        } else {
            try (ZipFile zip = new ZipFile(path.toFile())) {
                List<ZipEntry> entries = new ArrayList<>();
                for (Enumeration<? extends ZipEntry> e = zip.entries(); e.hasMoreElements(); ) {
                    ZipEntry entry = e.nextElement();
                    if (!entry.isDirectory() && entry.getName().endsWith(".java"))
                        entries.add(entry);
                }
                for (ZipEntry entry : entries)
                    colours.source(entry.getName(), zip.getInputStream(entry).readAllBytes());
            }
        }
        out.flush();
        System.err.printf("javac: %d sources coloured, %d not UTF-8 left out, %d with parse errors%n",
                colours.written, colours.notUtf8, colours.parseErrors);
    }

    void source(String name, byte[] bytes) throws IOException {
        final String text;
        try {
            text = StandardCharsets.UTF_8.newDecoder()
                    .onMalformedInput(CodingErrorAction.REPORT)
                    .onUnmappableCharacter(CodingErrorAction.REPORT)
                    .decode(ByteBuffer.wrap(bytes)).toString();
        } catch (CharacterCodingException e) {
            ++notUtf8;
            return;
        }
        byte[] perChar = colour(name, text);
        byte[] perByte = new byte[bytes.length];
        int b = 0;
        for (int i = 0; i < text.length(); ++i) {
            char c = text.charAt(i);
            int n = c < 0x80 ? 1 : c < 0x800 ? 2 : Character.isHighSurrogate(c) ? 4
                    : Character.isLowSurrogate(c) ? 0 : 3;
            Arrays.fill(perByte, b, b + n, perChar[i]);
            b += n;
        }
        byte[] nameBytes = name.getBytes(StandardCharsets.UTF_8);
        out.writeInt(nameBytes.length);
        out.write(nameBytes);
        out.writeInt(bytes.length);
        out.write(bytes);
        out.write(perByte);
        ++written;
    }

    // ------------------------------------------------------------------
    // One source: classes per char.

    private String text;
    private byte[] cls;
    private final List<Token> tokens = new ArrayList<>();
    private int[] starts = new int[0];

    byte[] colour(String name, String content) {
        text = content;
        cls = new byte[content.length()];
        JavaFileObject file = new SimpleJavaFileObject(URI.create("string:///" + name.replace(' ', '_')),
                JavaFileObject.Kind.SOURCE) {
            @Override
            public CharSequence getCharContent(boolean ignoreEncodingErrors) {
                return content;
            }
        };
        JavaFileObject previous = log.useSource(file);
        try {
            scan();
            parse(name.endsWith("module-info.java"));
        } finally {
            log.useSource(previous);
        }
        // Line breaks are blanks in the editor, inside comments and text
        // blocks too.
        for (int i = 0; i < cls.length; ++i) {
            if (content.charAt(i) == '\n' || content.charAt(i) == '\r')
                cls[i] = BLANK;
        }
        return cls;
    }

    private void scan() {
        tokens.clear();
        Scanner scanner = scanners.newScanner(CharBuffer.wrap(text), false);
        int end = 0;
        while (true) {
            scanner.nextToken();
            Token t = scanner.token();
            gap(end, Math.min(t.pos, text.length()));
            if (t.kind == TokenKind.EOF)
                break;
            tokens.add(t);
            Arrays.fill(cls, t.pos, t.endPos, classOf(t.kind));
            end = t.endPos;
        }
        starts = new int[tokens.size()];
        for (int i = 0; i < starts.length; ++i)
            starts[i] = tokens.get(i).pos;
    }

    static byte classOf(TokenKind kind) {
        switch (kind) {
        case IDENTIFIER: return IDENT;
        case INTLITERAL: case LONGLITERAL: case FLOATLITERAL: case DOUBLELITERAL: return NUMBER;
        case CHARLITERAL: case STRINGLITERAL: return STRING;
        case ERROR: return INVALID;
        default:
            return kind.name != null && Character.isJavaIdentifierStart(kind.name.charAt(0)) ? KEYWORD : SYMBOL;
        }
    }

    // Between two tokens there are only blanks and comments. Unicode escapes
    // count as the characters they stand for (one may end a line comment).
    private void gap(int from, int to) {
        int i = from;
        while (i < to) {
            int c = charAt(i), n = width(i);
            if (c == '/' && i + n < to && charAt(i + n) == '/') {
                int j = i;
                while (j < to && charAt(j) != '\n' && charAt(j) != '\r')
                    j += width(j);
                Arrays.fill(cls, i, j, COMMENT);
                i = j;
            } else if (c == '/' && i + n < to && charAt(i + n) == '*') {
                int j = i + n + width(i + n);
                int last = -1;
                while (j < to) {
                    int d = charAt(j);
                    j += width(j);
                    if (last == '*' && d == '/')
                        break;
                    last = d;
                }
                Arrays.fill(cls, i, j, COMMENT);
                i = j;
            } else {
                cls[i] = BLANK;  // a Ctrl-Z at the very end too
                i += n;
            }
        }
    }

    // A Unicode escape at i: a backslash preceded by an even number of
    // backslashes, one or more u, four hex digits.
    private int escapeEnd(int i) {
        if (text.charAt(i) != '\\')
            return -1;
        int k = i;
        while (k > 0 && text.charAt(k - 1) == '\\')
            --k;
        if ((i - k) % 2 != 0)
            return -1;
        int j = i + 1;
        if (j >= text.length() || text.charAt(j) != 'u')
            return -1;
        while (j < text.length() && text.charAt(j) == 'u')
            ++j;
        if (j + 4 > text.length())
            return -1;
        for (int h = j; h < j + 4; ++h)
            if (Character.digit(text.charAt(h), 16) < 0)
                return -1;
        return j + 4;
    }

    private int charAt(int i) {
        int e = escapeEnd(i);
        return e < 0 ? text.charAt(i) : Integer.parseInt(text.substring(e - 4, e), 16);
    }

    private int width(int i) {
        int e = escapeEnd(i);
        return e < 0 ? 1 : e - i;
    }

    // ------------------------------------------------------------------
    // The parse: contextual keywords and annotations.

    private int tokenAt(int pos) {
        int k = Arrays.binarySearch(starts, pos);
        return k >= 0 ? k : -1;
    }

    private int tokenBefore(int pos) {
        int k = Arrays.binarySearch(starts, pos);
        return (k >= 0 ? k : -k - 1) - 1;
    }

    private void keyword(int k, String word) {
        if (k < 0 || k >= tokens.size())
            return;
        Token t = tokens.get(k);
        if (t.kind == TokenKind.IDENTIFIER && t.name().toString().equals(word))
            Arrays.fill(cls, t.pos, t.endPos, KEYWORD);
    }

    private void keywordBefore(JCTree tree, String word) {
        if (tree != null)
            keyword(tokenBefore(TreeInfo.getStartPos(tree)), word);
    }

    private void parse(boolean moduleInfo) {
        JavacParser parser = parsers.newParser(text, false, true, false, moduleInfo);
        int errorsBefore = log.nerrors;
        JCCompilationUnit unit = parser.parseCompilationUnit();
        if (log.nerrors != errorsBefore)
            ++parseErrors;
        EndPosTable ends = unit.endPositions;
        unit.accept(new TreeScanner() {
            @Override
            public void visitVarDef(JCVariableDecl tree) {
                if (tree.declaredUsingVar())
                    keyword(tokenBefore(tree.pos), "var");
                super.visitVarDef(tree);
            }

            @Override
            public void visitYield(JCYield tree) {
                keyword(tokenAt(tree.pos), "yield");
                super.visitYield(tree);
            }

            @Override
            public void visitClassDef(JCClassDecl tree) {
                if (tree.getKind() == Tree.Kind.RECORD)
                    keyword(tokenAt(tree.pos), "record");
                long sealing = tree.mods.flags & (Flags.SEALED | Flags.NON_SEALED);
                int from = TreeInfo.getStartPos(tree.mods);
                if (sealing != 0 && from >= 0) {
                    int depth = 0;
                    for (int k = tokenAt(from); k >= 0 && k < tokens.size() && tokens.get(k).pos < tree.pos; ++k) {
                        Token t = tokens.get(k);
                        if (t.kind == TokenKind.LPAREN)
                            ++depth;
                        else if (t.kind == TokenKind.RPAREN)
                            --depth;
                        else if (depth == 0 && t.kind == TokenKind.IDENTIFIER) {
                            if (t.name().toString().equals("sealed") && (sealing & Flags.SEALED) != 0) {
                                keyword(k, "sealed");
                            } else if (t.name().toString().equals("non") && (sealing & Flags.NON_SEALED) != 0
                                    && k + 2 < tokens.size()) {
                                keyword(k, "non");
                                Token minus = tokens.get(k + 1);
                                Arrays.fill(cls, minus.pos, minus.endPos, KEYWORD);
                                keyword(k + 2, "sealed");
                            }
                        }
                    }
                }
                if (!tree.permitting.isEmpty())
                    keywordBefore(tree.permitting.head, "permits");
                super.visitClassDef(tree);
            }

            @Override
            public void visitAnnotation(JCAnnotation tree) {
                int at = tokenAt(tree.pos);
                if (at >= 0 && tokens.get(at).kind == TokenKind.MONKEYS_AT)
                    Arrays.fill(cls, tree.pos, tokens.get(at).endPos, ANNOTATION);
                int from = TreeInfo.getStartPos(tree.annotationType);
                int to = TreeInfo.getEndPos(tree.annotationType, ends);
                for (int k = tokenAt(from); k >= 0 && k < tokens.size() && tokens.get(k).pos < to; ++k) {
                    Token t = tokens.get(k);
                    Arrays.fill(cls, t.pos, t.endPos, ANNOTATION);
                }
                super.visitAnnotation(tree);
            }

            @Override
            public void visitModuleDef(JCModuleDecl tree) {
                keyword(tokenAt(tree.pos), "module");
                if (tree.getModuleType() == ModuleTree.ModuleKind.OPEN)
                    keyword(tokenAt(tree.pos) - 1, "open");
                super.visitModuleDef(tree);
            }

            @Override
            public void visitRequires(JCRequires tree) {
                keyword(tokenAt(tree.pos), "requires");
                if (tree.isTransitive) {
                    for (int k = tokenAt(tree.pos) + 1; k >= 1 && k < tokens.size()
                            && tokens.get(k).pos < TreeInfo.getStartPos(tree.moduleName); ++k)
                        keyword(k, "transitive");
                }
                super.visitRequires(tree);
            }

            // exports / opens a package [to modules]
            private void export(int pos, String word, com.sun.tools.javac.util.List<JCExpression> to) {
                keyword(tokenAt(pos), word);
                if (to != null && !to.isEmpty())
                    keywordBefore(to.head, "to");
            }

            @Override
            public void visitExports(JCExports tree) {
                export(tree.pos, "exports", tree.moduleNames);
                super.visitExports(tree);
            }

            @Override
            public void visitOpens(JCOpens tree) {
                export(tree.pos, "opens", tree.moduleNames);
                super.visitOpens(tree);
            }

            @Override
            public void visitProvides(JCProvides tree) {
                keyword(tokenAt(tree.pos), "provides");
                if (!tree.implNames.isEmpty())
                    keywordBefore(tree.implNames.head, "with");
                super.visitProvides(tree);
            }

            @Override
            public void visitUses(JCUses tree) {
                keyword(tokenAt(tree.pos), "uses");
                super.visitUses(tree);
            }
        });
    }
}

/*
 * Holds five ready Java programs and their menu titles, and filters a list of titles by a piece of
 * text. A slot number from 1 to 5 ties the two together: str_item gives the title at that index
 * and projectTemplateBody the program's lines. The programs live in static lists, built when first
 * asked for and handed out by constant reference, so callers may hold on to them without copying.
 * Adding a program means a new body, a title at the same number and a case in the switch.
 */
#include "templates/rules/project_templates.h"

namespace kelda {

namespace {

// Every body is a complete program, inserted line by line as it stands.

// Swing: two buttons report to one ActionListener.
const QList<QByteArray> &buttonDemo()
{
    // The raw literals keep Java's quotes and backslashes as they are, and an empty one stands for
    // a blank line. A Java line that itself contains a closing parenthesis followed directly by a
    // quote would end its literal early and needs a delimiter of its own. In the program, the
    // first button gets the command "First" because its label is in Russian; the second sets none,
    // so Swing reports its label and the else branch answers. The label is a field because
    // actionPerformed has to reach it after the constructor is done.
    static const QList<QByteArray> lines = {
        R"(// Демонстрация работы кнопок.)",
        R"(// Программа показывает окно с двумя кнопками и надписью,)",
        R"(// которая сообщает, какая из кнопок была нажата.)",
        R"(import java.awt.*;)",
        R"(import java.awt.event.*;)",
        R"(import javax.swing.*;)",
        R"()",
        R"(// Нажатия кнопок обрабатывает сам объект программы,)",
        R"(// поэтому он реализует интерфейс ActionListener.)",
        R"(class ButtonDemo implements ActionListener {)",
        R"(    // Надпись, в которой выводится результат.)",
        R"(    JLabel jlab;)",
        R"()",
        R"(    ButtonDemo() {)",
        R"(        // Создаём окно верхнего уровня с заголовком.)",
        R"(        JFrame jfrm = new JFrame("A Button Example");)",
        R"()",
        R"(        // Диспетчер компоновки FlowLayout располагает)",
        R"(        // компоненты друг за другом, как слова в строке.)",
        R"(        jfrm.setLayout(new FlowLayout());)",
        R"()",
        R"(        // Задаём начальные размеры окна.)",
        R"(        jfrm.setSize(300, 100);)",
        R"()",
        R"(        // Закрытие окна завершает программу.)",
        R"(        jfrm.setDefaultCloseOperation(JFrame.EXIT_ON_CLOSE);)",
        R"()",
        R"(        // Создаём две кнопки.)",
        R"(        JButton jbtnFirst = new JButton("Первый");)",
        R"(        JButton jbtnSecond = new JButton("Второй");)",
        R"()",
        R"(        // Первой кнопке задаём свою команду действия.)",
        R"(        jbtnFirst.setActionCommand("First");)",
        R"()",
        R"(        // Обе кнопки сообщают о нажатии этому объекту.)",
        R"(        jbtnFirst.addActionListener(this);)",
        R"(        jbtnSecond.addActionListener(this);)",
        R"()",
        R"(        // Добавляем кнопки в окно.)",
        R"(        jfrm.add(jbtnFirst);)",
        R"(        jfrm.add(jbtnSecond);)",
        R"()",
        R"(        // Создаём надпись и тоже добавляем её в окно.)",
        R"(        jlab = new JLabel("Press a button. Press a button.");)",
        R"(        jfrm.add(jlab);)",
        R"()",
        R"(        // Показываем окно.)",
        R"(        jfrm.setVisible(true);)",
        R"(    })",
        R"()",
        R"(    // Вызывается при нажатии любой из кнопок.)",
        R"(    public void actionPerformed(ActionEvent ae) {)",
        R"(        // По команде действия узнаём, какая кнопка нажата.)",
        R"(        if (ae.getActionCommand().equals("First")))",
        R"(            jlab.setText("First button was pressed.");)",
        R"(        else)",
        R"(            jlab.setText("Second button was pressed. ");)",
        R"(    })",
        R"()",
        R"(    public static void main(String[] args) {)",
        R"(        // Окно создаётся в потоке обработки событий Swing.)",
        R"(        SwingUtilities.invokeLater(new Runnable() {)",
        R"(            public void run() {)",
        R"(                new ButtonDemo();)",
        R"(            })",
        R"(        });)",
        R"(    })",
        R"(})",
    };
    return lines;
}

// Swing: a MouseAdapter answers clicks with a message box.
const QList<QByteArray> &mouseAdapterDemo()
{
    // MouseL is an inner class, not a static one, because Adapters.this needs the enclosing window
    // as the parent of the message box. The listener is attached before setVisible, so the window
    // answers from its first click. The class is public, so javac wants it in a file called
    // Adapters.java; renaming it means changing the constructor, the call in main, the qualified
    // this and the heading comment as well.
    static const QList<QByteArray> lines = {
        R"(// Adapters.java)",
        R"(// Использование адаптеров вместо интерфейсов)",
        R"(import javax.swing.*;)",
        R"(import java.awt.event.*;)",
        R"(import java.awt.*;)",
        R"()",
        R"(public class Adapters extends JFrame {)",
        R"(    public Adapters() {)",
        R"(        super("Adapters");)",
        R"(        // При закрытии окна программа завершается.)",
        R"(        setDefaultCloseOperation(EXIT_ON_CLOSE);)",
        R"(        // Регистрируем слушателя событий мыши.)",
        R"(        addMouseListener(new MouseL());)",
        R"(        // Размеры и положение окна на экране.)",
        R"(        setSize(300, 300);)",
        R"(        setLocation(200, 200);)",
        R"(        setVisible(true);)",
        R"(    })",
        R"()",
        R"(    // MouseAdapter уже содержит пустые методы интерфейса)",
        R"(    // MouseListener, поэтому переопределяем только нужный.)",
        R"(    class MouseL extends MouseAdapter {)",
        R"(        @Override)",
        R"(        public void mouseClicked(MouseEvent e) {)",
        R"(            JOptionPane.showMessageDialog(Adapters.this, e.toString(),)",
        R"(                    "Нажатие мыши", JOptionPane.INFORMATION_MESSAGE);)",
        R"(        })",
        R"(    })",
        R"()",
        R"(    public static void main(String[] args) {)",
        R"(        // Окно создаётся в потоке обработки событий Swing.)",
        R"(        SwingUtilities.invokeLater(new Runnable() {)",
        R"(            public void run() {)",
        R"(                new Adapters();)",
        R"(            })",
        R"(        });)",
        R"(    })",
        R"(})",
    };
    return lines;
}

// Console: counts square roots taken in ten seconds.
const QList<QByteArray> &benchmark()
{
    // The loop runs until the clock reaches the start plus 10000 milliseconds, and the passes are
    // divided by 10 to give a rate per second: 50000000 passes are shown as 5000000, grouped in
    // threes. The two numbers must change together, or the printed rate is wrong. Reading the
    // clock is part of each pass, so its cost is in the result. The counter is a long because an
    // int could overflow on a fast machine.
    static const QList<QByteArray> lines = {
        R"(//Проверка быстродействия компьютера (Benchmark))",
        R"(import java.util.Scanner;)",
        R"(import java.text.DecimalFormat;)",
        R"()",
        R"(public class Benchmark {)",
        R"(    public static void main(String[] args) {)",
        R"(        System.out.println();)",
        R"(        System.out.println();)",
        R"(        System.out.println();)",
        R"(        System.out.println("Проверка быстродействия компьютера");)",
        R"(        System.out.println("Ждите...");)",
        R"(        // Считаем, сколько раз цикл выполнится за 10000 миллисекунд.)",
        R"(        long count = 0;)",
        R"(        long end = System.currentTimeMillis() + 10000;)",
        R"(        while (System.currentTimeMillis() < end) {)",
        R"(            Math.sqrt(count);)",
        R"(            count++;)",
        R"(        })",
        R"(        DecimalFormat format = new DecimalFormat("###,###");)",
        R"(        System.out.println();)",
        R"(        System.out.println(format.format(count / 10) + " циклов за одну секунду");)",
        R"(        // Ждём нажатия Enter, чтобы окно не закрылось сразу.)",
        R"(        Scanner s = new Scanner(System.in);)",
        R"(        s.nextLine();)",
        R"(    })",
        R"(})",
    };
    return lines;
}

// JavaFX: a window with a greeting.
const QList<QByteArray> &firstFxProgram()
{
    // launch creates the Main object itself, through its default constructor, and does not return
    // until the application ends, so a statement placed after it would run only then. A Group does
    // not arrange its children, which is why the text sets its own position; for a Text node the
    // vertical one is that of the baseline, not of the top edge. The width and height belong to
    // the whole window, borders and title bar included.
    static const QList<QByteArray> lines = {
        R"(import javafx.application.Application;)",
        R"(import javafx.scene.Scene;)",
        R"(import javafx.stage.Stage;)",
        R"(import javafx.scene.Group;)",
        R"(import javafx.scene.text.Text;)",
        R"()",
        R"(// Первая программа на JavaFX: окно с приветствием.)",
        R"(public class Main extends Application {)",
        R"()",
        R"(    public static void main(String[] args) {)",
        R"(        // launch() запускает JavaFX и вызывает метод start().)",
        R"(        launch(args);)",
        R"(    })",
        R"()",
        R"(    @Override)",
        R"(    public void start(Stage stage) {)",
        R"(        // Текст приветствия и его место в окне.)",
        R"(        Text text = new Text("Привет, JavaFX!");)",
        R"(        text.setLayoutX(80);)",
        R"(        text.setLayoutY(80);)",
        R"()",
        R"(        // Group - корневой узел, Scene - содержимое окна.)",
        R"(        Group group = new Group(text);)",
        R"(        Scene scene = new Scene(group);)",
        R"(        stage.setScene(scene);)",
        R"(        stage.setTitle("JavaFX Application");)",
        R"(        stage.setWidth(300);)",
        R"(        stage.setHeight(250);)",
        R"(        stage.show();)",
        R"(    })",
        R"(})",
    };
    return lines;
}

// JavaFX: a button whose handler changes its text.
const QList<QByteArray> &fxButtonEvents()
{
    // The handler is an anonymous class that uses btn, which Java allows because the variable is
    // assigned just once; a second assignment would stop the program from compiling. JavaFX calls
    // the handler on its application thread, so it may change the button directly. The class is
    // called Main, as in the greeting program, so the two cannot share a package.
    static const QList<QByteArray> lines = {
        R"(import javafx.application.Application;)",
        R"(import javafx.stage.Stage;)",
        R"(import javafx.scene.Scene;)",
        R"(import javafx.scene.Group;)",
        R"(import javafx.scene.control.Button;)",
        R"(import javafx.event.ActionEvent;)",
        R"(import javafx.event.EventHandler;)",
        R"()",
        R"(// Взаимодействие с пользователем и обработка событий.)",
        R"(public class Main extends Application {)",
        R"()",
        R"(    public static void main(String[] args) {)",
        R"(        launch(args);)",
        R"(    })",
        R"()",
        R"(    @Override)",
        R"(    public void start(Stage stage) {)",
        R"(        // Кнопка с надписью.)",
        R"(        Button btn = new Button();)",
        R"(        btn.setText("Click!");)",
        R"(        btn.setLayoutX(80);)",
        R"(        btn.setLayoutY(80);)",
        R"()",
        R"(        // Обработчик события: при нажатии кнопка меняет надпись.)",
        R"(        btn.setOnAction(new EventHandler<ActionEvent>() {)",
        R"(            @Override)",
        R"(            public void handle(ActionEvent event) {)",
        R"(                btn.setText("Youve clicked!");)",
        R"(            })",
        R"(        });)",
        R"()",
        R"(        Group root = new Group(btn);)",
        R"(        Scene scene = new Scene(root);)",
        R"()",
        R"(        stage.setScene(scene);)",
        R"(        stage.setTitle("Hello JavaFX");)",
        R"(        stage.setWidth(250);)",
        R"(        stage.setHeight(200);)",
        R"(        stage.show();)",
        R"(    })",
        R"(})",
    };
    return lines;
}

} // namespace

// Index 0 is an empty filler that lets the slot number serve as the index directly. The order must
// follow the switch in projectTemplateBody: index 3 is the benchmark's title and slot 3 its body.
// More titles than str_capacity + 1 entries would not compile, while fewer would leave empty
// strings at the end without a warning.
const std::array<QString, str_capacity + 1> str_item = {
    QString(),
    QStringLiteral("Демонстрация работы кнопок (Swing, Тарпеко)"),
    QStringLiteral("Использование адаптеров вместо интерфейсов (Swing, Мирвено)"),
    QStringLiteral("Проверка быстродействия компьютера (Benchmark) (Console)"),
    QStringLiteral("Первая программа на JavaFX (JavaFX)"),
    QStringLiteral("Взаимодействие с пользователем и обработка событий (JavaFX)"),
};

const QList<QByteArray> &projectTemplateBody(int slot)
{
    // The result is a reference, so the answer for an unknown slot needs a list that outlives the
    // call; a temporary would dangle. Slot 0, negative numbers and anything above 5 end up here,
    // and callers can tell them by the empty list.
    static const QList<QByteArray> none;
    switch (slot) {
    case 1: return buttonDemo();
    case 2: return mouseAdapterDemo();
    case 3: return benchmark();
    case 4: return firstFxProgram();
    case 5: return fxButtonEvents();
    default: return none;
    }
}

QStringList titlesMatching(const QStringList &titles, const QString &filter)
{
    // With no filter the list comes back whole, blank titles included.
    if (filter.isEmpty())
        return titles;
    QStringList matching;
    for (const QString &title : titles) {
        // Case counts: "Swing" finds the two Swing titles, "swing" finds none. The order is kept
        // but the positions are not: of the five titles "JavaFX" leaves two, at 0 and 1, which
        // belong to slots 4 and 5. A position in the result therefore must not be passed on as a
        // slot; the title has to be looked up again.
        if (title.contains(filter, Qt::CaseSensitive))
            matching.append(title);
    }
    return matching;
}

} // namespace kelda

import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.Comparator;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.Scanner;

// Классный журнал: ученики, их оценки по предметам, средние баллы и отчёты.
public class Journal {

    static final String[] SUBJECTS = {"Математика", "Русский язык", "Физика", "Информатика", "История"};
    static final int MAX_MARK = 5;
    static final int MIN_MARK = 2;

    static class Pupil {
        private final String name;
        private final int form;
        private final Map<String, List<Integer>> marks = new HashMap<>();

        Pupil(String name, int form) {
            this.name = name;
            this.form = form;
            for (String subject : SUBJECTS) {
                marks.put(subject, new ArrayList<>());
            }
        }

        String getName() {
            return name;
        }

        int getForm() {
            return form;
        }

        void addMark(String subject, int mark) {
            if (mark < MIN_MARK || mark > MAX_MARK) {
                throw new IllegalArgumentException("Оценка вне диапазона: " + mark);
            }
            List<Integer> list = marks.get(subject);
            if (list == null) {
                throw new IllegalArgumentException("Нет такого предмета: " + subject);
            }
            list.add(mark);
        }

        double average(String subject) {
            List<Integer> list = marks.get(subject);
            if (list == null || list.isEmpty()) {
                return 0.0;
            }
            int sum = 0;
            for (int m : list) {
                sum += m;
            }
            return (double) sum / list.size();
        }

        double overallAverage() {
            double total = 0;
            int counted = 0;
            for (String subject : SUBJECTS) {
                double a = average(subject);
                if (a > 0) {
                    total += a;
                    counted++;
                }
            }
            return counted == 0 ? 0.0 : total / counted;
        }

        int countMarks(int mark) {
            int count = 0;
            for (List<Integer> list : marks.values()) {
                for (int m : list) {
                    if (m == mark) {
                        count++;
                    }
                }
            }
            return count;
        }

        boolean isExcellent() {
            for (String subject : SUBJECTS) {
                if (average(subject) > 0 && average(subject) < 4.5) {
                    return false;
                }
            }
            return overallAverage() > 0;
        }

        @Override
        public String toString() {
            return String.format("%-20s %2d класс  средний балл %.2f", name, form, overallAverage());
        }
    }

    static class Form {
        private final int number;
        private final List<Pupil> pupils = new ArrayList<>();

        Form(int number) {
            this.number = number;
        }

        void add(Pupil p) {
            pupils.add(p);
        }

        Pupil find(String name) {
            for (Pupil p : pupils) {
                if (p.getName().equalsIgnoreCase(name)) {
                    return p;
                }
            }
            return null;
        }

        List<Pupil> sortedByAverage() {
            List<Pupil> copy = new ArrayList<>(pupils);
            copy.sort(Comparator.comparingDouble(Pupil::overallAverage).reversed());
            return copy;
        }

        double subjectAverage(String subject) {
            double total = 0;
            int counted = 0;
            for (Pupil p : pupils) {
                double a = p.average(subject);
                if (a > 0) {
                    total += a;
                    counted++;
                }
            }
            return counted == 0 ? 0.0 : total / counted;
        }

        String bestSubject() {
            String best = null;
            double bestAverage = -1;
            for (String subject : SUBJECTS) {
                double a = subjectAverage(subject);
                if (a > bestAverage) {
                    bestAverage = a;
                    best = subject;
                }
            }
            return best;
        }

        int size() {
            return pupils.size();
        }

        int getNumber() {
            return number;
        }
    }

    static int[] histogram(Form form) {
        int[] counts = new int[MAX_MARK + 1];
        for (Pupil p : form.pupils) {
            for (int mark = MIN_MARK; mark <= MAX_MARK; mark++) {
                counts[mark] += p.countMarks(mark);
            }
        }
        return counts;
    }

    static String bar(int length) {
        StringBuilder sb = new StringBuilder();
        for (int i = 0; i < length; i++) {
            sb.append('#');
        }
        return sb.toString();
    }

    static void printHistogram(Form form) {
        int[] counts = histogram(form);
        int max = 1;
        for (int c : counts) {
            max = Math.max(max, c);
        }
        System.out.println("Распределение оценок:");
        for (int mark = MAX_MARK; mark >= MIN_MARK; mark--) {
            int length = counts[mark] * 40 / max;
            System.out.printf("  %d: %-40s %d%n", mark, bar(length), counts[mark]);
        }
    }

    static void printReport(Form form) {
        System.out.println("Отчёт по " + form.getNumber() + " классу, учеников: " + form.size());
        int place = 1;
        for (Pupil p : form.sortedByAverage()) {
            String star = p.isExcellent() ? " *" : "";
            System.out.println(place + ". " + p + star);
            place++;
        }
        System.out.println();
        for (String subject : SUBJECTS) {
            System.out.printf("%-15s %.2f%n", subject, form.subjectAverage(subject));
        }
        System.out.println("Лучший предмет: " + form.bestSubject());
        printHistogram(form);
    }

    static Form sampleForm() {
        Form form = new Form(8);
        String[] names = {"Иванов Пётр", "Смирнова Анна", "Кузнецов Илья", "Попова Мария",
                "Васильев Олег", "Соколова Дарья", "Михайлов Артём", "Новикова Ольга"};
        long seed = 12345;
        for (String name : names) {
            Pupil p = new Pupil(name, 8);
            for (String subject : SUBJECTS) {
                for (int i = 0; i < 6; i++) {
                    seed = (seed * 1103515245 + 12345) % 2147483648L;
                    int mark = MIN_MARK + (int) (seed % (MAX_MARK - MIN_MARK + 1));
                    p.addMark(subject, mark);
                }
            }
            form.add(p);
        }
        return form;
    }

    static int readChoice(Scanner in) {
        while (true) {
            System.out.print("Ваш выбор: ");
            if (!in.hasNextLine()) {
                return 0;
            }
            String line = in.nextLine().trim();
            try {
                return Integer.parseInt(line);
            } catch (NumberFormatException e) {
                System.out.println("Введите число от 0 до 4.");
            }
        }
    }

    static void addMarkDialog(Scanner in, Form form) {
        System.out.print("Фамилия и имя: ");
        String name = in.nextLine().trim();
        Pupil p = form.find(name);
        if (p == null) {
            System.out.println("Такого ученика нет.");
            return;
        }
        System.out.println("Предметы: " + Arrays.toString(SUBJECTS));
        System.out.print("Предмет: ");
        String subject = in.nextLine().trim();
        System.out.print("Оценка: ");
        String markText = in.nextLine().trim();
        try {
            p.addMark(subject, Integer.parseInt(markText));
            System.out.println("Записано.");
        } catch (IllegalArgumentException e) {
            System.out.println("Не записано: " + e.getMessage());
        }
    }

    static void listNames(Form form) {
        List<String> names = new ArrayList<>();
        for (Pupil p : form.pupils) {
            names.add(p.getName());
        }
        Collections.sort(names);
        for (int i = 0; i < names.size(); i++) {
            System.out.println((i + 1) + ") " + names.get(i));
        }
    }

    public static void main(String[] args) {
        Form form = sampleForm();
        Scanner in = new Scanner(System.in);
        boolean running = true;
        while (running) {
            System.out.println();
            System.out.println("1 - отчёт, 2 - поставить оценку, 3 - список, 4 - гистограмма, 0 - выход");
            int choice = readChoice(in);
            switch (choice) {
                case 1:
                    printReport(form);
                    break;
                case 2:
                    addMarkDialog(in, form);
                    break;
                case 3:
                    listNames(form);
                    break;
                case 4:
                    printHistogram(form);
                    break;
                case 0:
                    running = false;
                    break;
                default:
                    System.out.println("Нет такого пункта.");
            }
        }
        System.out.println("До свидания!");
    }
}
